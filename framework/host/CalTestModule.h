#pragma once

#include "framework/host/HostTypes.h"

/// What the host calls on a loaded module. The order of the virtual operations is part of the binary contract.
class CalTestModule {
public:
    /// Hands every routine number to FirmwareInterface::registerOperation.
    virtual bool registerOperations(OperationType type) = 0;

    /// Both texts stay valid until the module is unloaded.
    virtual const char* getName(int number) = 0;
    virtual const char* getGroupName(int number) = 0;

    virtual OperationRecover getRecoverType(int number) = 0;

    /// Runs a routine. Its verdict goes to FirmwareInterface::operationFinished, not into the result.
    virtual int perform(int number) = 0;

    virtual ~CalTestModule() = default;
};

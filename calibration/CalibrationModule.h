#pragma once

#include "calibration/VorlundAdjustments.h"
#include "framework/registry/RegistryModule.h"

class CalibrationModule : public RegistryModule<VorlundAdjustments> {
public:
    static constexpr ModuleIdentity kIdentity{
        .name = "Cal", .description = "Calibration operations for Vorlund", .version = 1.86121128};

    explicit CalibrationModule(FirmwareInterface* fi) : RegistryModule{fi, kIdentity} {}

    /// True even when there was nothing to register.
    bool registerOperations(OperationType type) override
    {
        RegistryModule::registerOperations(type);
        return true;
    }
};

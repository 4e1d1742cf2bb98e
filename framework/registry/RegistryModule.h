#pragma once

#include "framework/host/CalTestModule.h"
#include "framework/registry/VorlundCalTest.h"
#include "framework/utils/CalTestUtils.h"

struct ModuleIdentity {
    const char* name; ///< part of every log file's name
    const char* description;
    double version;
};

/// The body of both module objects: serves the host from a registry.
template <class Registry>
class RegistryModule : public CalTestModule {
public:
    RegistryModule(FirmwareInterface* fi, const ModuleIdentity& identity) : m_fi{fi}, m_registry{fi}
    {
        CalTestUtils::setModuleName(identity.name);
        CalTestUtils::setModuleDesc(identity.description);
        CalTestUtils::setModuleVersion(Text<20>{"%-12.8f", identity.version}.c_str());
    }

    /// False when there was nothing to register.
    bool registerOperations(OperationType) override
    {
        for (const CalTestParameters& routine : m_registry.getCalTestList()) {
            m_fi->registerOperation(routine.getNumber());
        }
        return m_registry.getNumCalTests() > 0;
    }

    const char* getName(int number) override
    {
        for (const CalTestParameters& routine : m_registry.getCalTestList()) {
            if (routine.getNumber() == number) {
                return routine.getName();
            }
        }
        return CalTestParameters::kDefaultName;
    }

    const char* getGroupName(int number) override { return m_registry.getCalTestGroupName(number); }
    OperationRecover getRecoverType(int) override { return RECOVER_NONE; }
    int perform(int number) override { return m_registry.perform(number); }

private:
    FirmwareInterface* m_fi;
    Registry m_registry;
};

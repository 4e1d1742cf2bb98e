#pragma once

#include "framework/host/CalTestModule.h"
#include "framework/host/FirmwareInterface.h"
#include "framework/utils/CalTestUtils.h"

#include <memory>
#include <utility>

/// What a module's entry points keep between load and unload.
template <class Module>
class ModuleSlot {
public:
    int load()
    {
        unload();
        moduleFi = FirmwareInterface::Acquire();
        stModule = std::make_unique<Module>(moduleFi);
        return moduleFi->registerModule(stModule.get());
    }

    /// Leaves nothing behind, since the library may stay mapped until the next load. Harmless when not loaded.
    int unload()
    {
        if (moduleFi == nullptr) {
            return 0;
        }
        stModule.reset();
        CalTestUtils::resetState();
        return FirmwareInterface::Release(std::exchange(moduleFi, nullptr));
    }

private:
    FirmwareInterface* moduleFi = nullptr;
    std::unique_ptr<CalTestModule> stModule;
};

#pragma once

#include "framework/host/CalTestModule.h"
#include "simulator/firmware/Firmware.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace sim {

/// A loaded plug-in module. Its state is static, so each of the two can be loaded only once at a time.
class Module {
public:
    struct Kind {
        const char* file;
        const char* entryPrefix;
    };
    static constexpr Kind kSelfTest{"selftest.so", "SELFTEST_"};
    static constexpr Kind kCalibration{"calibration.so", "CALIBRATION_"};

    /// `host` is the service object that the module gets: the firmware, or something in front of it.
    /// Throws InputError.
    Module(const std::filesystem::path& folder, Kind kind, Firmware& firmware, FirmwareInterface& host);
    ~Module();

    /// In the order in which they were registered.
    const std::vector<int>& numbers() const { return m_registration.numbers; }
    bool has(int number) const;
    CalTestModule& object() const { return *m_registration.module; }

    RunResult run(int number);

    /// Calls the entry point whose name ends in `name`.
    template <class Result>
    Result callEntry(const char* name) const
    {
        return reinterpret_cast<Result (*)()>(findEntry(name))();
    }

private:
    void* findEntry(const char* name) const;

    Kind m_kind;
    Firmware& m_firmware;
    std::unique_ptr<void, int (*)(void*)> m_library;
    int (*m_unload)() = nullptr;
    Firmware::Registration m_registration;
};

} // namespace sim

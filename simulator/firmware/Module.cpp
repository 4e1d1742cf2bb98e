#include "simulator/firmware/Module.h"

#include "simulator/profiles/InputError.h"

#include <algorithm>
#include <dlfcn.h>
#include <utility>

namespace {

/// What Acquire() hands to the module that is being loaded.
FirmwareInterface* offeredHost = nullptr;

} // namespace

FirmwareInterface* FirmwareInterface::Acquire()
{
    return offeredHost;
}

int FirmwareInterface::Release(FirmwareInterface* /*fi*/)
{
    return 0;
}

namespace sim {

Module::Module(const std::filesystem::path& folder, Kind kind, Firmware& firmware, FirmwareInterface& host)
    : m_kind{kind}, m_firmware{firmware}, m_library{dlopen((folder / kind.file).c_str(), RTLD_NOW), dlclose}
{
    if (!m_library) {
        throw InputError{dlerror()};
    }
    m_unload = reinterpret_cast<int (*)()>(findEntry("Unload"));

    offeredHost = &host;
    callEntry<int>("Load");
    offeredHost = nullptr;
    if (firmware.registration().module == nullptr) {
        throw InputError{std::string{kind.file} + " did not register itself"};
    }
    firmware.registration().module->registerOperations({});
    m_registration = std::exchange(firmware.registration(), {});
}

Module::~Module()
{
    m_unload();
}

bool Module::has(int number) const
{
    return std::find(numbers().begin(), numbers().end(), number) != numbers().end();
}

RunResult Module::run(int number)
{
    return m_firmware.run([&] { return object().perform(number); });
}

void* Module::findEntry(const char* name) const
{
    void* entry = dlsym(m_library.get(), (std::string{m_kind.entryPrefix} + name).c_str());
    if (entry == nullptr) {
        throw InputError{dlerror()};
    }
    return entry;
}

} // namespace sim

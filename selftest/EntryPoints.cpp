/*
 * Exports four C-linkage functions for a loader. Load and unload act on one shared slot, whereas
 * name and version read compile-time constants and need no load first.
 */
#include "framework/registry/ModuleSlot.h"
#include "selftest/SelfTestModule.h"

namespace {

ModuleSlot<SelfTestModule> slot;

} // namespace

extern "C" [[gnu::visibility("default")]] int SELFTEST_Load()
{
    return slot.load();
}

extern "C" [[gnu::visibility("default")]] int SELFTEST_Unload()
{
    return slot.unload();
}

extern "C" [[gnu::visibility("default")]] const char* SELFTEST_Name()
{
    return SelfTestModule::kIdentity.description;
}

extern "C" [[gnu::visibility("default")]] double SELFTEST_Version()
{
    return SelfTestModule::kIdentity.version;
}

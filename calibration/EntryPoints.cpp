#include "calibration/CalibrationModule.h"
#include "framework/registry/ModuleSlot.h"

namespace {

ModuleSlot<CalibrationModule> slot;

} // namespace

extern "C" [[gnu::visibility("default")]] int CALIBRATION_Load()
{
    return slot.load();
}

extern "C" [[gnu::visibility("default")]] int CALIBRATION_Unload()
{
    return slot.unload();
}

extern "C" [[gnu::visibility("default")]] const char* CALIBRATION_Name()
{
    return CalibrationModule::kIdentity.description;
}

extern "C" [[gnu::visibility("default")]] double CALIBRATION_Version()
{
    return CalibrationModule::kIdentity.version;
}

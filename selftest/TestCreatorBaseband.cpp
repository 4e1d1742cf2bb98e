#include "selftest/TestCreator.h"

RoutineList TestCreator::CreateOxbellineDigSTRoutines(FirmwareInterface* /*fi*/)
{
    return {};
}

RoutineList TestCreator::CreateOxbellineAnaBBSTRoutines(FirmwareInterface* /*fi*/)
{
    return {};
}

RoutineList TestCreator::CreateOxbellineRFSTRoutines(FirmwareInterface* /*fi*/)
{
    return {};
}

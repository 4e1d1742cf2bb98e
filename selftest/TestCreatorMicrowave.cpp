#include "selftest/TestCreator.h"

RoutineList TestCreator::CreateMwAlcSTRoutines(FirmwareInterface* /*fi*/)
{
    return {};
}

RoutineList TestCreator::CreateMwMultSTRoutines(FirmwareInterface* /*fi*/)
{
    return {};
}

RoutineList TestCreator::CreateMwModFltrSTRoutines(FirmwareInterface* /*fi*/)
{
    return {};
}

RoutineList TestCreator::CreateMwDblrSTRoutines(FirmwareInterface* /*fi*/)
{
    return {};
}

#include "selftest/TestCreator.h"
#include "selftest/microwave/doubler/TestMwDblrBias.h"
#include "selftest/microwave/doubler/TestMwDblrRfPaths.h"
#include "selftest/microwave/modfilter/TestMwModFltrAlcMod.h"
#include "selftest/microwave/modfilter/TestMwModFltrBias.h"
#include "selftest/microwave/modfilter/TestMwModFltrPulseMod.h"
#include "selftest/microwave/modfilter/TestMwModFltrRfPaths.h"
#include "selftest/microwave/multiplier/TestMwMultAt100.h"
#include "selftest/microwave/multiplier/TestMwMultAt200.h"
#include "selftest/microwave/multiplier/TestMwMultGainDac.h"
#include "selftest/microwave/multiplier/TestMwMultRfPaths1.h"
#include "selftest/microwave/multiplier/TestMwMultRfPaths2.h"

RoutineList TestCreator::CreateMwAlcSTRoutines(FirmwareInterface* /*fi*/)
{
    return {};
}

RoutineList TestCreator::CreateMwMultSTRoutines(FirmwareInterface* fi)
{
    return makeRoutines<TestMwMultAt100, TestMwMultRfPaths1, TestMwMultAt200, TestMwMultRfPaths2, TestMwMultGainDac>(
        fi);
}

RoutineList TestCreator::CreateMwModFltrSTRoutines(FirmwareInterface* fi)
{
    return makeRoutines<TestMwModFltrBias, TestMwModFltrAlcMod, TestMwModFltrPulseMod, TestMwModFltrRfPaths>(fi);
}

RoutineList TestCreator::CreateMwDblrSTRoutines(FirmwareInterface* fi)
{
    if (fi->isOptionInstalled("K1E") || fi->isOptionInstalled("K1D")) {
        return makeRoutines<TestMwDblrBias, TestMwDblrRfPaths>(fi);
    }
    return {};
}

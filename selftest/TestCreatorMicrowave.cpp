/*
 * Names the routines of the four microwave groups. The level, multiplier and filter lists are
 * fixed, so whoever asks for them gets the full set. The doubler list alone depends on installed
 * options and may be empty.
 */
#include "selftest/TestCreator.h"
#include "selftest/microwave/doubler/TestMwDblrBias.h"
#include "selftest/microwave/doubler/TestMwDblrRfPaths.h"
#include "selftest/microwave/level/TestMwAlcBulkR.h"
#include "selftest/microwave/level/TestMwAlcDetOffset.h"
#include "selftest/microwave/level/TestMwAlcDetector.h"
#include "selftest/microwave/level/TestMwAlcFetDrive.h"
#include "selftest/microwave/level/TestMwAlcFpga.h"
#include "selftest/microwave/level/TestMwAlcIntegrator.h"
#include "selftest/microwave/level/TestMwAlcLevel.h"
#include "selftest/microwave/level/TestMwAlcLogBreakpt.h"
#include "selftest/microwave/level/TestMwAlcLogger.h"
#include "selftest/microwave/level/TestMwAlcModulationHb.h"
#include "selftest/microwave/level/TestMwAlcPowerLimit.h"
#include "selftest/microwave/level/TestMwAlcUnlevelDet.h"
#include "selftest/microwave/level/TestMwAlcVoltages.h"
#include "selftest/microwave/modfilter/TestMwModFltrAlcMod.h"
#include "selftest/microwave/modfilter/TestMwModFltrBias.h"
#include "selftest/microwave/modfilter/TestMwModFltrPulseMod.h"
#include "selftest/microwave/modfilter/TestMwModFltrRfPaths.h"
#include "selftest/microwave/multiplier/TestMwMultAt100.h"
#include "selftest/microwave/multiplier/TestMwMultAt200.h"
#include "selftest/microwave/multiplier/TestMwMultGainDac.h"
#include "selftest/microwave/multiplier/TestMwMultRfPaths1.h"
#include "selftest/microwave/multiplier/TestMwMultRfPaths2.h"

// Lists thirteen routines. TestMwAlcModulationLb comes from the same directory but is not among
// them: CreateOutputSTRoutines lists it for microwave instruments, with the main-board output
// tests.
RoutineList TestCreator::CreateMwAlcSTRoutines(FirmwareInterface* fi)
{
    return makeRoutines<TestMwAlcVoltages, TestMwAlcFpga, TestMwAlcLevel, TestMwAlcModulationHb, TestMwAlcDetector,
                        TestMwAlcPowerLimit, TestMwAlcLogger, TestMwAlcDetOffset, TestMwAlcBulkR, TestMwAlcLogBreakpt,
                        TestMwAlcFetDrive, TestMwAlcIntegrator, TestMwAlcUnlevelDet>(fi);
}

// Five routines, with no condition.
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
    // Either option is enough, and both together give the same two routines.
    if (fi->isOptionInstalled("K1E") || fi->isOptionInstalled("K1D")) {
        return makeRoutines<TestMwDblrBias, TestMwDblrRfPaths>(fi);
    }
    // CreateMwDblrSelfTests does not ask for these options, so the doubler group is made for a
    // microwave instrument even when this list is empty.
    return {};
}

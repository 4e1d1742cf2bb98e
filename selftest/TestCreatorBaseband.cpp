/*
 * Names the routines of the three baseband groups as template arguments. The digital list grows
 * with the installed options, while the analogue and RF lists are the same for every instrument
 * that has these groups.
 */
#include "selftest/TestCreator.h"
#include "selftest/baseband/TestOxb500MHzClk.h"
#include "selftest/baseband/TestOxbArbFpga.h"
#include "selftest/baseband/TestOxbDataPath.h"
#include "selftest/baseband/TestOxbExtIQInCal.h"
#include "selftest/baseband/TestOxbExtIQOffset.h"
#include "selftest/baseband/TestOxbFreqBand.h"
#include "selftest/baseband/TestOxbIQDacs.h"
#include "selftest/baseband/TestOxbIQMod.h"
#include "selftest/baseband/TestOxbIntFpga.h"
#include "selftest/baseband/TestOxbIntIQOffset.h"
#include "selftest/baseband/TestOxbMemory.h"
#include "selftest/baseband/TestOxbPrelevel.h"
#include "selftest/baseband/TestOxbQuadDac.h"
#include "selftest/baseband/TestOxbRfToTork.h"
#include "selftest/baseband/TestOxbSpiBus.h"
#include "selftest/baseband/TestOxbVoltages.h"

RoutineList TestCreator::CreateOxbellineDigSTRoutines(FirmwareInterface* fi)
{
    RoutineList list = makeRoutines<TestOxbVoltages, TestOxbIntFpga, TestOxbSpiBus, TestOxb500MHzClk>(fi);
    // One of the three options is enough, and having several adds nothing more. The list then
    // holds 4 + 3 = 7 routines instead of 4.
    if (fi->isOptionInstalled("K2A") || fi->isOptionInstalled("K2B") || fi->isOptionInstalled("K2C")) {
        addRoutines<TestOxbArbFpga, TestOxbMemory, TestOxbDataPath>(list, fi);
    }
    return list;
}

// Asks for no option, so the four routines are always listed.
RoutineList TestCreator::CreateOxbellineAnaBBSTRoutines(FirmwareInterface* fi)
{
    return makeRoutines<TestOxbIntIQOffset, TestOxbIQDacs, TestOxbExtIQOffset, TestOxbExtIQInCal>(fi);
}

// Also fixed, with five routines.
RoutineList TestCreator::CreateOxbellineRFSTRoutines(FirmwareInterface* fi)
{
    return makeRoutines<TestOxbPrelevel, TestOxbQuadDac, TestOxbIQMod, TestOxbFreqBand, TestOxbRfToTork>(fi);
}

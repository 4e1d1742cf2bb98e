/*
 * Chooses the routines for the main-board groups, the power supply and diagnostics. The choice
 * depends on the RF hardware id, on whether the instrument is a microwave one, and on the
 * installed options. The first two answers come from CalTestUtils, the options straight from the
 * host pointer. Lists that vary are started with the common routines, or empty, and extended where
 * a condition holds.
 */
#include "framework/utils/CalTestUtils.h"
#include "selftest/TestCreator.h"
#include "selftest/attenuator/TestAttenLed.h"
#include "selftest/attenuator/TestAttenRppTrip.h"
#include "selftest/attenuator/TestAttenVoltages.h"
#include "selftest/digital/TestDigFpga.h"
#include "selftest/digital/TestDigJtag.h"
#include "selftest/digital/TestDigSweepOut.h"
#include "selftest/digital/TestDigVoltages.h"
#include "selftest/microwave/level/TestMwAlcModulationLb.h"
#include "selftest/modulation/TestModAMOutput.h"
#include "selftest/modulation/TestModAMToAlc.h"
#include "selftest/modulation/TestModDDSOutput.h"
#include "selftest/modulation/TestModFMAdc.h"
#include "selftest/modulation/TestModFMDac.h"
#include "selftest/modulation/TestModFMOutput.h"
#include "selftest/modulation/TestModPulseMod.h"
#include "selftest/modulation/TestModVoltages.h"
#include "selftest/output/TestOutAlcBulkR.h"
#include "selftest/output/TestOutAlcDetHeater.h"
#include "selftest/output/TestOutAlcDetOffset.h"
#include "selftest/output/TestOutAlcDetector.h"
#include "selftest/output/TestOutAlcIntegrator.h"
#include "selftest/output/TestOutAlcLogOffset.h"
#include "selftest/output/TestOutAlcLogger.h"
#include "selftest/output/TestOutAlcModulation.h"
#include "selftest/output/TestOutAlcPowerLimit.h"
#include "selftest/output/TestOutAlcReference.h"
#include "selftest/output/TestOutAlcTempComp.h"
#include "selftest/output/TestOutAlcUnlevelDet.h"
#include "selftest/output/TestOutAmpBiasVolt.h"
#include "selftest/reference/TestRefDetectors.h"
#include "selftest/reference/TestRefIntOscCheck.h"
#include "selftest/reference/TestRefPelkTankDac.h"
#include "selftest/reference/TestRefPllDivider.h"
#include "selftest/reference/TestRefPllInt.h"
#include "selftest/reference/TestRefPllUnlockDet.h"
#include "selftest/reference/TestRefTuningVoltage.h"
#include "selftest/reference/TestRefVoltages.h"
#include "selftest/supply/TestPowerSupply.h"
#include "selftest/synthesizer/TestSynDividerPath.h"
#include "selftest/synthesizer/TestSynFirstX2Path.h"
#include "selftest/synthesizer/TestSynPllUnlockDet.h"
#include "selftest/synthesizer/TestSynPretuneDac.h"
#include "selftest/synthesizer/TestSynSecondX2Path.h"
#include "selftest/synthesizer/TestSynTuningVoltage.h"
#include "selftest/synthesizer/TestSynVcoDetector.h"
#include "selftest/synthesizer/TestSynVoltages.h"

// A fixed list: no hardware id or option is asked.
RoutineList TestCreator::CreateDigitalSTRoutines(FirmwareInterface* fi)
{
    return makeRoutines<TestDigFpga, TestDigJtag, TestDigVoltages, TestDigSweepOut>(fi);
}

RoutineList TestCreator::CreateReferenceSTRoutines(FirmwareInterface* fi)
{
    return makeRoutines<TestRefVoltages, TestRefPelkTankDac, TestRefTuningVoltage, TestRefIntOscCheck, TestRefPllInt,
                        TestRefPllDivider, TestRefPllUnlockDet, TestRefDetectors>(fi);
}

RoutineList TestCreator::CreateSynthesizerSTRoutines(FirmwareInterface* fi)
{
    RoutineList list = makeRoutines<TestSynVoltages, TestSynPretuneDac, TestSynTuningVoltage, TestSynPllUnlockDet,
                                    TestSynVcoDetector, TestSynFirstX2Path, TestSynDividerPath>(fi);
    // The bound is exclusive: an id of 4 leaves the seven routines above, an id of 5 makes eight.
    if (CalTestUtils::getHwId("RF") > 4) {
        addRoutines<TestSynSecondX2Path>(list, fi);
    }
    return list;
}

RoutineList TestCreator::CreateOutputSTRoutines(FirmwareInterface* fi)
{
    // The bias voltage is tested on both kinds of instrument, so it goes in before the branch.
    RoutineList list = makeRoutines<TestOutAmpBiasVolt>(fi);
    // A microwave instrument ends with two routines. The early return keeps it away from the
    // TestOutAlc routines and from the hardware id check below.
    if (CalTestUtils::isMw()) {
        addRoutines<TestMwAlcModulationLb>(list, fi);
        return list;
    }
    // Other instruments get these eleven after the bias test, which makes twelve, or thirteen when
    // the id is above 4.
    addRoutines<TestOutAlcDetHeater, TestOutAlcTempComp, TestOutAlcReference, TestOutAlcModulation, TestOutAlcDetector,
                TestOutAlcLogger, TestOutAlcDetOffset, TestOutAlcBulkR, TestOutAlcIntegrator, TestOutAlcUnlevelDet,
                TestOutAlcLogOffset>(list, fi);
    if (CalTestUtils::getHwId("RF") > 4) {
        addRoutines<TestOutAlcPowerLimit>(list, fi);
    }
    return list;
}

// Starts empty because no modulation routine is common to all instruments. The two conditions are
// independent: K3A alone gives seven routines, K3B or K3C alone gives one, K3A with either gives
// eight, and none of them gives an empty list.
RoutineList TestCreator::CreateModulationSTRoutines(FirmwareInterface* fi)
{
    RoutineList list;
    if (fi->isOptionInstalled("K3A")) {
        addRoutines<TestModVoltages, TestModDDSOutput, TestModFMOutput, TestModFMAdc, TestModFMDac, TestModAMOutput,
                    TestModAMToAlc>(list, fi);
    }
    // Either option brings the pulse routine, and having both still adds it once.
    if (fi->isOptionInstalled("K3C") || fi->isOptionInstalled("K3B")) {
        addRoutines<TestModPulseMod>(list, fi);
    }
    return list;
}

RoutineList TestCreator::CreateAttenuatorSTRoutines(FirmwareInterface* fi)
{
    const int hardwareId = CalTestUtils::getHwId("RF");
    RoutineList list = makeRoutines<TestAttenVoltages>(fi);
    // The hardware id matters only inside this branch, so a microwave instrument keeps the voltage
    // test alone whatever its id.
    if (!CalTestUtils::isMw()) {
        addRoutines<TestAttenLed>(list, fi);
        // Ids 0, 1 and 2 qualify, which gives three routines in all; an id of 3 gives two. The
        // lower bound shuts out negative ids, which would otherwise pass the upper one.
        if (hardwareId >= 0 && hardwareId <= 2) {
            addRoutines<TestAttenRppTrip>(list, fi);
        }
    }
    return list;
}

RoutineList TestCreator::CreatePowerSupplySTRoutines(FirmwareInterface* fi)
{
    return makeRoutines<TestPowerSupply>(fi);
}

// The parameter is left unnamed because nothing here uses it; it keeps the signature in line with
// the other routine factories.
RoutineList TestCreator::CreateDiagnosticSTRoutines(FirmwareInterface* /*fi*/)
{
    return {};
}

/*
 * Reads the level board's reference ALC_REF at three codes of the level DAC, then at both ends of
 * the AM input DAC with the level DAC at mid-scale. Each reading is scaled to a common supply
 * voltage, so that records taken at slightly different rails can be compared. The two delta
 * records are computed from earlier results and need those to come first.
 */
#include "selftest/microwave/level/TestMwAlcLevel.h"

#include "framework/support/Hardware.h"
#include "framework/utils/CalTestUtils.h"
#include "selftest/microwave/MwLatchLists.h"
#include "selftest/microwave/MwPoints.h"
#include "selftest/pattern/BoxTemperature.h"
#include "selftest/pattern/Pass.h"

int TestMwAlcLevel::run()
{
    const SavedLatches saved{kMwAlcLatches};

    return runPasses(*this, [&](Pass& pass) {
        CalTestUtils::initOutput();
        const auto box = BoxTemperature::measureWithShortLine(*m_fi, kMwReferenceCelsius);

        const double min = pass.record(0, "ALC Level DAC Min", box.term(0.009), [&] { return alcRefTest(0); });
        pass.record(1, "ALC Level DAC Mid", [&] { return alcRefTest(32768); });
        pass.progress(33);
        const double max = pass.record(2, "ALC Level DAC Max", box.term(-0.006), [&] { return alcRefTest(65535); });
        // The coefficient of a difference is the difference of the coefficients: -0.006 - 0.009 =
        // -0.015. The AM delta below follows the same rule: -0.008 - (-0.002) = -0.006.
        pass.record(3, "ALC Level DAC Delta", box.term(-0.015), [&] { return max - min; });
        pass.progress(66);

        // The modulation path, source and AM enable set here stay in force for the next record,
        // which changes just the input DAC.
        const double amMin = pass.record(4, "ALC Level AM- Lin DAC Min", box.term(-0.002), [&] {
            m_fi->setLatch(rf::MOD_PATH, 4);
            CalTestUtils::writeScpiSource("DIAG:MODS:DC MIN", 1.0);
            setLatches(*m_fi, {{rf::ALC_AM_INPUT_DAC, 0}, {rf::ALC_AM_ENABLE, 1}});
            return alcRefTest(32768);
        });
        const double amMax = pass.record(5, "ALC Level AM- Lin DAC Max", box.term(-0.008), [&] {
            m_fi->setLatch(rf::ALC_AM_INPUT_DAC, 4095);
            return alcRefTest(32768);
        });
        pass.record(6, "ALC Level AM- Lin DAC Delta", box.term(-0.006), [&] { return amMax - amMin; });

        // The last reading left the level DAC at 32768, so bring it down before the pass ends.
        m_fi->setLatch(mw::ALC_LVL_DAC, 0);
    });
}

double TestMwAlcLevel::alcRefTest(int levelDac)
{
    // The modulators stay shut, so that the top of the level DAC sends no power out.
    setLatches(*m_fi, {{rf::RF_PULSE_MOD_MUX, 0},
                       {rf::ALC_MOD_OFFSET_DAC, 4095},
                       {rf::ALC_MOD_BIAS_DAC, 0},
                       {mw::ALC_LVL_DAC, levelDac},
                       {mw::ALC_RF_OFF_L, 1}});
    m_fi->delayMsec(100);

    const double ptat = CalTestUtils::getN9vPtat();
    logText(MEDIUM, "Measured box -9VPTAT is %f\n", ptat);
    const double reference = readPoint(*m_fi, mw_point::ALC_REF);
    logText(MEDIUM, "\nALC_LVL_DAC at %d:\nMeasured ALC_REF is %f\n", levelDac, reference);
    // The correction assumes that the reference follows the rail in proportion. With the rail at
    // -10.0 V, a reading of 2.0 V becomes 2.0 * 0.95 = 1.9 V; at -9.5 V it is unchanged.
    return reference * (-9.5 / ptat);
}

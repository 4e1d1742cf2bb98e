/*
 * Checks the levelling loop in three ways: closed, with its integrator opened, and through its log
 * detector. Each test drives the instrument through the backplane and reads back the power at the
 * loop or at the output, together with the latches and voltages that a module would see. RF must
 * be switched on first, as the output is below -150 dBm until then.
 */
#include "simulator/circuits/rf/LevelLoop.h"

#include "tests/support/Rig.h"

namespace {

constexpr uint32_t kLevelled = 0x02;

double loopDbm(Rig& rig)
{
    return sim::toDb(sim::totalMilliwatts(rig.instrument.circuit<sim::LevelLoop>().output()));
}

} // namespace

TEST(LevelLoop, HoldsTheSetPowerWhateverTheDriversErrors)
{
    for (const char* name : {"vector", "vector-early", "analog"}) {
        sim::Profile instrument = profile(name);
        // These two errors would shift the output away from the set power and break the 0.001 dB
        // tolerance; the other errors of the profile stay in place for the loop to correct.
        instrument.errors.erase("level_offset_db");
        instrument.errors.erase("level_ripple_db");
        Rig rig{instrument};
        EXPECT_LT(loopDbm(rig), -150.0);

        rig.backplane.setRfOn(true);
        for (const double hz : {100e3, 1.3e9, 2.9e9}) {
            for (const double dbm : {-132.5, -77.0, -10.0, 0.0, 18.25}) {
                rig.backplane.setFrequency(hz);
                rig.backplane.setPower(dbm);
                EXPECT_NEAR(sim::toDb(sim::totalMilliwatts(rig.instrument.output())), dbm, 0.001) << name << hz;
                EXPECT_TRUE(rig.backplane.readLatch("RF: INT_CONDITION") & kLevelled);
            }
        }
        // 25 dBm is beyond the loop's reach, so the levelled bit must drop.
        rig.backplane.setPower(25.0);
        EXPECT_FALSE(rig.backplane.readLatch("RF: INT_CONDITION") & kLevelled);
    }
}

TEST(LevelLoop, NeedsNoIntegratorOnceTheArraysAreRight)
{
    constexpr double kHz = 1.6e9;
    Rig rig;
    rig.backplane.setRfOn(true);
    rig.backplane.setFrequency(kHz);
    rig.backplane.writeLatch("RF: ALC_OPEN_LOOP_H", 1);
    rig.backplane.setPower(10.0);
    EXPECT_GT(std::abs(loopDbm(rig) - 10.0), 0.3);
    // The integrator shows the remaining error at 3 V per dB: a loop that gives 9.5 dBm for 10 dBm
    // reads 1.5 V.
    EXPECT_NEAR(rig.backplane.volts("RF: ALC_LOOP_INT"), 3.0 * (10.0 - loopDbm(rig)), 1e-6);

    const auto& driver = rig.instrument.circuit<sim::ModulatorDriver>();
    // All 300 entries hold the value that is right at 1.6 GHz, so it does not matter which entry
    // the frequency selects.
    rig.backplane.arrays.install("RF: ALC MOD GAIN", std::vector(300, driver.rightBias(kHz)));
    rig.backplane.arrays.install("RF: ALC MOD OFFSET ANALOG", std::vector(300, driver.rightOffset(kHz)));
    rig.backplane.setFrequency(kHz);
    for (const double dbm : {0.0, 5.0, 15.0}) {
        rig.backplane.setPower(dbm);
        EXPECT_NEAR(loopDbm(rig), dbm, 0.03);
    }
}

TEST(LevelLoop, LogDetectorFollowsThePowerWhileTheAttenuatorIsHeld)
{
    Rig rig; // at 27 C, where kT/q gives 5.96 mV/dB
    rig.backplane.setRfOn(true);
    rig.backplane.setPower(10.0);
    rig.scpi("POW:ATT:AUTO OFF");
    const double high = rig.backplane.volts("RF: ALC_LOG_DET");
    rig.backplane.setPower(-2.0);
    // The step from 10 to -2 dBm is 12 dB, about 71.5 mV at the detector.
    EXPECT_NEAR((high - rig.backplane.volts("RF: ALC_LOG_DET")) / 12.0, 0.00596, 0.00001);
    EXPECT_EQ(rig.backplane.readLatch("RF: ATTEN"), 255U);
}

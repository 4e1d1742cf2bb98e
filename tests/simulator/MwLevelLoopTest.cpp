/*
 * Sweeps both microwave profiles over frequency and power and expects the output to follow the set
 * power within 0.001 dB. The condition latch must read zero while the loop holds.
 */
#include "tests/support/Rig.h"

TEST(MwLevelLoop, HoldsTheSetPowerInEveryBand)
{
    constexpr uint32_t kUnlevelledHigh = 0x20;
    for (const char* name : {"microwave", "microwave-early"}) {
        sim::Profile instrument = profile(name);
        // Left in, these errors would move the output off the set power.
        instrument.errors.erase("level_offset_db");
        instrument.errors.erase("level_ripple_db");
        Rig rig{instrument};
        const auto outputDbm = [&] { return sim::toDb(sim::totalMilliwatts(rig.instrument.output())); };
        EXPECT_LT(outputDbm(), -150.0);

        rig.backplane.setRfOn(true);
        for (const double hz : {100e3, 1e9, 2.5e9, 3.2e9, 10e9, 20e9, 40e9}) {
            for (const double dbm : {-144.0, -77.5, -40.0, -35.0, 0.0, 15.25}) {
                rig.backplane.setFrequency(hz);
                rig.backplane.setPower(dbm);
                EXPECT_NEAR(outputDbm(), dbm, 0.001) << name << " at " << hz;
                EXPECT_EQ(rig.backplane.readLatch("MW: INT_CONDITION"), 0U);
            }
        }
        rig.backplane.setPower(30.0);
        // Compares the whole latch, so at 30 dBm no other condition bit may be set.
        EXPECT_EQ(rig.backplane.readLatch("MW: INT_CONDITION"), kUnlevelledHigh);
    }
}

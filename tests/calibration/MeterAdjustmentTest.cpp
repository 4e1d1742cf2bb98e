// The power-meter adjustments on the simulated instrument.

#include "simulator/circuits/output/UserFlatness.h"
#include "tests/support/Rig.h"

#include <gmock/gmock.h>

#include <cmath>

using testing::HasSubstr;
using testing::IsEmpty;

namespace {

constexpr int kMeterAdjustments[] = {101, 102, 103, 104, 105, 106, 107, 110, 111};

// The reference follows later writes to the table and lives no longer than the rig. To compare
// before and after, copy it, as the abort test does by taking it with a plain auto.
const std::map<double, double>& flatnessTable(Rig& rig)
{
    return rig.instrument.circuit<sim::UserFlatness>().table;
}

/// What the connector really gives, less the set level, at each point of the user's table.
std::vector<double> correctedErrorsDb(Rig& rig)
{
    // Both settings stay on after the return. The error is then taken without its sign, so that
    // one bound covers a level too high or too low.
    rig.scpi("OUTP ON;CORR ON");
    std::vector<double> errors;
    for (const auto& point : flatnessTable(rig)) {
        rig.backplane.setFrequency(point.first);
        errors.push_back(std::abs(sim::toDb(totalMilliwatts(rig.instrument.output())) - rig.backplane.powerDbm()));
    }
    return errors;
}

} // namespace

TEST(MeterAdjustmentsOnTheBench, AllPassOnEveryInstrument)
{
    for (const char* name : kAllProfiles) {
        // One rig serves the whole list, so each adjustment after the first starts from the state
        // its predecessors left behind.
        Rig rig{name};
        for (const int number : kMeterAdjustments) {
            EXPECT_TRUE(passed(rig.calibration(number))) << name << ' ' << number;
        }
        // Passing must not touch the stored arrays either.
        EXPECT_EQ(rig.backplane.arrays.stored(), rig.backplane.arrays.factory());
    }
}

TEST(MeterAdjustmentsOnTheBench, FlatnessCorrectionCancelsTheLevelError)
{
    for (const char* name : kAllProfiles) {
        for (const int number : {102, 107}) {
            SCOPED_TRACE(std::string{name} + ' ' + std::to_string(number));
            // A new rig for each number keeps a table written by 102 from making 107 look good.
            Rig rig{name};
            rig.scpi("POW 0");
            // The lower bound makes the later one meaningful: at least 0.2 dB of error at each
            // point has to shrink to 0.02 dB or less.
            EXPECT_THAT(correctedErrorsDb(rig), testing::Each(testing::Ge(0.2)));
            ASSERT_TRUE(passed(rig.calibration(number)));
            EXPECT_THAT(correctedErrorsDb(rig), testing::Each(testing::Le(0.02)));
        }
    }
}

TEST(MeterAdjustmentsOnTheBench, TheChecksCatchALevelError)
{
    for (const char* name : kAllProfiles) {
        // 1.2 dB is well past the half decibel at which 110 fails. Both signs are tried because a
        // one-sided comparison would miss one of them.
        for (const double errorDb : {-1.2, 1.2}) {
            sim::Profile instrument = profile(name);
            instrument.errors["level_offset_db"].value = errorDb;
            Rig rig{instrument};
            EXPECT_TRUE(failed(rig.calibration(101))) << name;
            EXPECT_TRUE(failed(rig.calibration(110))) << name;
            EXPECT_THAT(rig.scpi("SYST:ERR?"), HasSubstr("Err_Cal_Power_Verify_Failure"));
        }
    }
}

TEST(MeterAdjustmentsOnTheBench, WithoutAMeterOrAfterAnAbortTheyFailAndStoreNothing)
{
    for (const bool plugged : {false, true}) {
        for (const int number : kMeterAdjustments) {
            SCOPED_TRACE(std::to_string(number) + (plugged ? " aborted" : " unplugged"));
            sim::Profile instrument = profile("vector");
            instrument.powerMeterPlugged = plugged;
            Rig rig{instrument};
            // 1 aborts at the first poll, 0 lets the run go on, so the unplugged case fails for
            // want of a meter alone.
            rig.panel.abortAtPoll = plugged ? 1 : 0;
            rig.backplane.arrays.ram()["RF: ALC MOD GAIN"][0] = 1.0; // a store would show
            const auto table = flatnessTable(rig);

            const sim::RunResult result = rig.calibration(number);
            // Failed and aborted are both accepted here.
            EXPECT_NE(result.outcome(), OPERATION_PASSED);
            EXPECT_THAT(result.complaints, IsEmpty());
            EXPECT_EQ(rig.backplane.arrays.stored(), rig.backplane.arrays.factory());
            // A run that stops early must still hand back the error queue it switched to.
            EXPECT_FALSE(rig.backplane.errorQueues.alternateSelected());
            if (plugged) {
                EXPECT_TRUE(passed(rig.calibration(103))) << "the abort outlived its run";
            } else {
                EXPECT_EQ(flatnessTable(rig), table);
            }
        }
    }
}

// The adjustments that prepare the baseband board's arrays: the set-up, the factory restore and the prelevel.

#include "tests/support/Rig.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <string>

using testing::Each;
using testing::HasSubstr;
using testing::SizeIs;

namespace {

using Values = std::vector<double>;

constexpr const char* kGrid = "BB: RF FREQ INDEX";
constexpr const char* kPrelevel = "BB: IQ PRELEVEL REF";
constexpr const char* kRmsTarget = "BB: IQ RF RMS TARGET";
constexpr const char* kQuad = "BB: IQ QUAD";

// Throws when the store holds no array of that name.
const Values& stored(Rig& rig, const char* name)
{
    return rig.backplane.arrays.stored().at(name);
}

/// Throws when the frequency is not on the grid.
double storedAt(Rig& rig, const char* name, double khz)
{
    const Values& grid = stored(rig, kGrid);
    // A missing frequency gives the index one past the grid's end, which at() rejects as long as
    // the array is no longer than the grid.
    return stored(rig, name).at(std::find(grid.begin(), grid.end(), khz) - grid.begin());
}

/// How far the stored prelevel reference takes the detector below its reading without an LO.
double dropVolts(Rig& rig, double khz)
{
    rig.scpi("DM:STATE ON");
    rig.backplane.setFrequency(khz * 1e3);
    // This reading has to come first and at the same frequency, because the drop is the difference
    // between it and the reading at the stored code.
    rig.backplane.writeLatch("BB: PRE_LEVEL_REF_DAC", 65535);
    const double withoutLo = rig.backplane.volts("BB: ABUS_PRE_LEVEL_DET");
    // The frequency and this code stay set on return, so a caller can go on to read other points
    // in the same state.
    rig.backplane.writeLatch("BB: PRE_LEVEL_REF_DAC", static_cast<uint32_t>(storedAt(rig, kPrelevel, khz)));
    return withoutLo - rig.backplane.volts("BB: ABUS_PRE_LEVEL_DET");
}

/// At one frequency the detector gives no reading within 0.05 V of `volts`.
void jumpAcross(Rig& rig, const char* detector, double hz, double volts)
{
    rig.host.rewriteReading = [=, &rig](const std::string& point, double reading) {
        const bool spoiled = point.ends_with(detector) && rig.backplane.frequencyHz() == hz;
        // Against 0.6 V, a reading of 0.61 becomes 0.66 and one of 0.59 becomes 0.54. A search
        // still learns on which side it is, but finds nothing in between.
        return spoiled ? reading + std::copysign(0.05, reading - volts) : reading;
    };
}

// The smallest and the largest value. The array must not be empty, since both iterators are
// dereferenced.
std::pair<double, double> range(const Values& values)
{
    return {*std::min_element(values.begin(), values.end()), *std::max_element(values.begin(), values.end())};
}

} // namespace

TEST(BasebandSetup, GivesEachRfBoardItsGridAndDefaults)
{
    struct Row {
        double khz, rmsTarget, prelevel;
    };
    const struct {
        int hardwareId;
        std::size_t points;
        Values edgesKhz; ///< the upper point of each pair
        // How many points from the bottom of the grid hold 0.033 before the first that does not;
        // the next field is the frequency of the last of them.
        int flatPoints;
        double flatUpToKhz;
        std::pair<double, double> rmsRange, prelevelRange;
        std::vector<Row> rows;
    } boards[] = {
        // clang-format off
        {4, 298, {250e3, 3'000'001}, 93, 1512e3, {0.01184, 0.043}, {15983, 35701},
         {{100, 0.033, 17823}, {249'999, 0.033, 16800}, {250e3, 0.033, 35701}, {1e6, 0.033, 17825},
          {3e6, 0.022122, 19205}, {6e6, 0.043, 29136}}},
        {5, 300, {250e3, 396e3, 628e3, 1e6, 2.5e6, 3e6, 4.5e6}, 86, 1180e3, {0.018337, 0.033}, {21142, 38341},
         {{100, 0.033, 22708}, {249'999, 0.033, 21825}, {250e3, 0.033, 38341}, {1e6, 0.033, 22719},
          {3e6, 0.022569, 23924}, {6e6, 0.028413, 32590}}},
        // clang-format on
    };
    for (const auto& board : boards) {
        SCOPED_TRACE(board.hardwareId);
        sim::Profile instrument = profile("vector");
        instrument.boards["RF"].hardwareId = board.hardwareId;
        Rig rig{instrument};
        // One value of the wrong size and length. The check for a zero at each grid point further
        // down then shows that the set-up replaces the array instead of keeping it.
        rig.backplane.arrays.install("BB: IQ GAIN IMB", {0.01});
        ASSERT_TRUE(passed(rig.calibration(750)));

        const Values& grid = stored(rig, kGrid);
        // An assertion, because the lines below take the first sixteen points and index the grid
        // without a check of their own.
        ASSERT_THAT(grid, SizeIs(board.points));
        EXPECT_EQ(Values(grid.begin(), grid.begin() + 16), (Values{100, 200, 500, 1e3, 5e3, 10e3, 40e3, 70e3, 100e3,
                                                                   130e3, 160e3, 190e3, 220e3, 249'999, 250e3, 255e3}));
        Values edges;
        for (std::size_t i = 1; i < grid.size(); ++i) {
            const double spacing = grid[i] - grid[i - 1];
            // A step of 1 kHz marks a pair that straddles an edge, such as 249999 and 250000; its
            // upper point is collected as the edge.
            if (spacing == 1.0) {
                edges.push_back(grid[i]);
            } else if (grid[i] > 380e3) {
                // Above 380 MHz neighbours lie 10 to 32 MHz apart. The lower part has other steps
                // and is covered by the list of the first sixteen points.
                EXPECT_NEAR(spacing, 21e3, 11e3) << grid[i];
            }
        }
        EXPECT_EQ(edges, board.edgesKhz);

        const Values& rms = stored(rig, kRmsTarget);
        // Counts the leading values of 0.033. If none differed, the count would be the length of
        // the array and the comparison would fail.
        EXPECT_EQ(std::find_if(rms.begin(), rms.end(), [](double v) { return v != 0.033; }) - rms.begin(),
                  board.flatPoints);
        EXPECT_EQ(grid[board.flatPoints - 1], board.flatUpToKhz);
        EXPECT_EQ(range(rms), board.rmsRange);
        EXPECT_EQ(range(stored(rig, kPrelevel)), board.prelevelRange);
        for (const Row& row : board.rows) {
            EXPECT_EQ(storedAt(rig, kRmsTarget, row.khz), row.rmsTarget) << row.khz;
            EXPECT_EQ(storedAt(rig, kPrelevel, row.khz), row.prelevel) << row.khz;
        }

        // 100 MHz is made at 1.1 GHz: a fifth of the way from 42160 to 43741.
        EXPECT_EQ(storedAt(rig, "BB: IQ VBLO", 100e3), 42476);
        EXPECT_EQ(storedAt(rig, "BB: IQ VBLO", 250e3), 39525);
        EXPECT_EQ(storedAt(rig, "BB: IQ VBLO", 6e6), 47430);
        EXPECT_EQ(stored(rig, "BB: IQ GAIN IMB"), Values(board.points, 0.0));
        for (const char* name : {kQuad, "BB: IQ I OFFSET", "BB: IQ Q OFFSET"}) {
            EXPECT_EQ(stored(rig, name), Values(board.points, 32768.0)) << name;
        }
    }
}

TEST(BasebandSetup, NeverKeepsANewGridWithOldArrays)
{
    // Each call builds its own rig, spoils it in one way and runs the set-up. The flag is on to
    // show that even then a failed run leaves the factory arrays, both in the store and, for the
    // grid, in effect.
    const auto expectNothingKept = [](const auto& spoil) {
        Rig rig;
        rig.setFlag("CalFlushOnFail", "ON");
        spoil(rig);
        // Asks only that the run did not pass, so that refusals, failed writes and aborts can
        // share the check.
        EXPECT_NE(rig.calibration(750).outcome(), OPERATION_PASSED);
        EXPECT_EQ(rig.backplane.arrays.stored(), rig.backplane.arrays.factory());
        EXPECT_EQ(rig.backplane.arrays.inEffect(kGrid), rig.backplane.arrays.factory().at(kGrid));
    };
    expectNothingKept([](Rig& rig) { rig.host.refuseCommand = containing("CAL:REST"); });
    for (const char* name : {kGrid, kRmsTarget, "VBLO", "Q OFFSET"}) {
        SCOPED_TRACE(name);
        expectNothingKept([&](Rig& rig) { rig.host.failArrayWrite = containing(name); });
    }
    // Aborting at several polls stops the set-up at different stages, and none of them may leave a
    // part of the new arrays behind.
    for (const int poll : {2, 5, 10, 11}) {
        SCOPED_TRACE(poll);
        expectNothingKept([&](Rig& rig) { rig.panel.abortAtPoll = poll; });
    }
}

TEST(FactoryRestore, BringsBackTheDefaultsOnThePresentGridWithOrWithoutALog)
{
    for (const auto& [name, logging] : {std::pair{"vector", "OFF"}, {"vector-early", "LOW"}}) {
        Rig rig{name};
        rig.setFlag("LogfileEnable", logging);
        ASSERT_TRUE(passed(rig.calibration(750)));
        sim::CalArrayStore& arrays = rig.backplane.arrays;
        // Taken after the set-up, so that the restore is judged on the grid the instrument has now
        // and not on the factory's.
        sim::ArraySet expected = arrays.stored();
        // These three are spoiled in the instrument alone, so the restore has to bring them back
        // to `expected`. The two in the next loop are changed on both sides, so it has to leave
        // them alone.
        for (const char* restored : {kQuad, "BB: IQ GAIN IMB SUM", "BB: IQ Q KESTAVIN EXT OFST SENS"}) {
            arrays.install(restored, Values(expected[restored].size(), 0.02));
        }
        for (const char* kept : {kPrelevel, "BB: IQ I GAIN DAC LINEARITY"}) {
            arrays.install(kept, expected[kept] = Values(expected[kept].size(), 0.99));
        }

        EXPECT_TRUE(passed(rig.calibration(302)));
        EXPECT_EQ(arrays.stored(), expected);
        EXPECT_THAT(arrays.inEffect(kQuad), Each(32768.0));
    }
}

TEST(FactoryRestore, SendsEveryNameButKeepsNothingAfterARefusal)
{
    Rig rig;
    // A marker that differs from the default of 32768, so that a restore which was kept would
    // show.
    rig.backplane.arrays.install(kQuad, {30000.0});
    rig.host.refuseCommand = containing("I OFFSET EXT IN");
    const CallLog& calls = rig.trace();
    EXPECT_TRUE(failed(rig.calibration(302)));
    // All 17 names go out although one is refused. The reload then follows once, the refresh is
    // not sent, and the marker is still in the store.
    EXPECT_EQ(calls.count("sendScpi(\"SERV:PROD:CAL:DEFAULT 'BB: IQ "), 17);
    EXPECT_EQ(calls.count("sendScpi(\"SERV:PROD:CAL:RELOAD"), 1);
    EXPECT_EQ(calls.count("sendScpi(\"SERV:PROD:CAL:REFR"), 0);
    EXPECT_EQ(stored(rig, kQuad), Values{30000.0});
}

TEST(FactoryRestore, FailsOnAnErrorThatTheInstrumentQueues)
{
    Rig rig;
    rig.setFlag("LogfileEnable", "OFF");
    rig.backplane.arrays.install(kQuad, {30000.0});
    // No command is refused here. The error count alone says that something went wrong, and the
    // restore has to act on it even with logging off.
    rig.host.rewriteReply = replyTo("SYST:ERR:COUN?", "+1\n");
    EXPECT_TRUE(failed(rig.calibration(302)));
    EXPECT_EQ(stored(rig, kQuad), Values{30000.0});
}

TEST(FactoryRestore, FailsOnAnErrorQueuedAtItsStartWithOrWithoutALog)
{
    for (const char* logging : {"OFF", "LOW"}) {
        for (const bool queued : {false, true}) {
            SCOPED_TRACE(std::string{logging} + (queued ? ", an error queued" : ", no error"));
            Rig rig;
            rig.setFlag("LogfileEnable", logging);
            rig.backplane.arrays.install(kQuad, {30000.0});
            if (queued) {
                sim::ErrorQueues& queues = rig.backplane.errorQueues;
                queues.selectAlternate(true); // the queue that an adjustment reads
                queues.push(-221, "Settings conflict");
                // Selected back, so that the two cases differ by the queued error and by nothing
                // else.
                queues.selectAlternate(false);
            }
            const sim::RunResult result = rig.calibration(302);
            EXPECT_TRUE(queued ? failed(result) : passed(result));
            // Compares two truth values: the marker must survive when an error was queued and must
            // be gone when none was.
            EXPECT_EQ(stored(rig, kQuad) == Values{30000.0}, queued);
        }
    }
}

TEST(PrelevelCalibration, ScalesTheDetectorCurveToTheLoAtTwoGigahertz)
{
    for (const char* name : {"vector", "vector-early"}) {
        SCOPED_TRACE(name);
        Rig rig{name};
        ASSERT_TRUE(passed(rig.calibration(703)));

        // The curve's shape is given and only its size is measured. A drop of 0.62638 V at 2 GHz
        // means a scale of 1; half that drop would halve what is expected at the other
        // frequencies.
        const double scale = dropVolts(rig, 2e6) / 0.62638;
        // Relies on the frequency and prelevel code that dropVolts has just left at 2 GHz, so it
        // must stay ahead of the next call.
        EXPECT_NEAR(rig.backplane.volts("BB: ABUS_LO_DET"), 0.356, 0.002);
        EXPECT_NEAR(dropVolts(rig, 250e3), scale * 0.29322, 0.002);
        EXPECT_NEAR(dropVolts(rig, 3e6), scale * 0.57190, 0.002);
        EXPECT_NEAR(dropVolts(rig, 100), scale * 0.59521, 0.002); // made at 1.0001 GHz
        if (rig.backplane.maxFrequencyHz() > 3e9) {
            EXPECT_NEAR(dropVolts(rig, 6e6), scale * 0.40374, 0.002);
        } else {
            EXPECT_EQ(storedAt(rig, kPrelevel, 3.25e6), 0.0);
        }

        // The set-up and the prelevel must also pass when they start from arrays that an earlier
        // prelevel has changed.
        EXPECT_TRUE(passed(rig.calibration(750)));
        EXPECT_TRUE(passed(rig.calibration(703)));
    }
}

TEST(PrelevelCalibration, AsksForNoMoreThanEightTenthsOfAVoltAtTwoGigahertz)
{
    sim::Profile instrument = profile("vector");
    instrument.errors["prelevel_detector_gain"].value = 0.4; // the proper LO then takes the detector down by 0.86 V
    Rig rig{instrument};
    ASSERT_TRUE(passed(rig.calibration(703)));
    EXPECT_NEAR(dropVolts(rig, 2e6), 0.8, 0.002);
}

TEST(PrelevelCalibration, WritesNothingFromARunThatWentWrong)
{
    const struct {
        const char* logged;
        // A plain function pointer, so a fault captures nothing. What has to outlast the call is
        // kept in the hooks that it installs on the rig.
        void (*inject)(Rig&);
    } faults[] = {
        {"RF FREQ INDEX", [](Rig& rig) { rig.host.refuseArray = containing(kGrid); }},
        {"is empty", [](Rig& rig) { rig.backplane.arrays.install(kGrid, {}); }},
        {"no maximum frequency", [](Rig& rig) { rig.host.rewriteReply = replyTo("FREQ:CENT? MAX", ""); }},
        {"PRELEVEL REF",
         [](Rig& rig) {
             rig.backplane.arrays.install(kPrelevel, {1.0, 2.0});
         }},
        {"writing to Source", [](Rig& rig) { rig.host.refuseCommand = containing("BIAS ON"); }},
        {"Aborting Iteration", [](Rig& rig) { rig.backplane.forcePoint("BB: ABUS_LO_DET", 0.1); }},
        {"Aborting Iteration",
         [](Rig& rig) {
             rig.host.rewriteReading = [&](auto&, double volts) {
                 // At this one frequency each point reads 0.9 V whatever the DAC does, so the
                 // search there sees no slope, while other frequencies behave normally.
                 return rig.backplane.frequencyHz() == 1.5e9 ? 0.9 : volts;
             };
         }},
        {"jumped past", [](Rig& rig) { jumpAcross(rig, "LO_DET", 2e9, 0.356); }},
        {"jumped past", [](Rig& rig) { jumpAcross(rig, "PRE_LEVEL_DET", 6e9, 0.6); }},
        {"not a number",
         [](Rig& rig) {
             rig.host.rewriteReading = [&, spoiled = false](const std::string& point, double volts) mutable {
                 const bool atReference = rig.backplane.frequencyHz() == 2e9 && point.ends_with("PRE_LEVEL_DET");
                 // Spoils just the first prelevel reading at 2 GHz. The exchange comes after &&,
                 // so readings elsewhere do not use up the single fault.
                 return atReference && !std::exchange(spoiled, true) ? INFINITY : volts;
             };
         }},
        {"ABORT REQUESTED", [](Rig& rig) { rig.panel.abortAtPoll = 10; }},
    };
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.logged);
        Rig rig;
        rig.setFlag("LogfileEnable", "LOW");
        rig.setFlag("CalFlushOnFail", "ON");
        fault.inject(rig);
        // Taken after the injection, because some faults install arrays themselves and those must
        // survive the run unchanged.
        const sim::ArraySet before = rig.backplane.arrays.stored();
        const sim::RunResult result = rig.calibration(703);
        EXPECT_THAT(result.verdicts, testing::ElementsAre(OPERATION_FAILED));
        EXPECT_THAT(result.complaints, testing::IsEmpty());
        EXPECT_THAT(rig.host.log, HasSubstr(fault.logged));
        EXPECT_EQ(rig.backplane.arrays.stored(), before);
    }
}

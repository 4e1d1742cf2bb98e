// The framework's meter and analyzer classes against the simulated instruments, which refuse what they do not know.

#include "framework/remote/PowerMeter_Meas.h"
#include "framework/remote/SpecAnalyzer_Meas.h"
#include "framework/utils/CalTestUtils.h"
#include "simulator/bench/SpectrumAnalyzer.h"
#include "tests/support/Rig.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

/// An instrument that is sending 2 GHz at -10 dBm, with its log open.
struct Bench : Rig {
    explicit Bench(const sim::Profile& instrumentProfile = profile("analog")) : Rig{instrumentProfile}
    {
        fi();
        setFlag("LogfileEnable", "LOW");
        scpi("FREQ 2e9; POW -10; OUTP ON");
    }

    // Any complaint still waiting here fails the test, so a test that provokes one on purpose has
    // to take it first. The base Rig is still whole at this point, as it is destroyed after this
    // body.
    ~Bench() { EXPECT_THAT(backplane.takeComplaints(), IsEmpty()); }

    // Adds up the power of the whole output in milliwatts before converting, so tests compare with
    // what the model really sends and not with the nominal -10 dBm.
    double outputDbm() const { return sim::toDb(sim::totalMilliwatts(instrument.output())); }
};

} // namespace

TEST(SimulatedMeter, ReadsTheOutputOnEitherChannelOnceToldTheFrequency)
{
    Bench bench;
    // The first element is spelled out as a pair to fix the type of the list; the braces after it
    // rely on that.
    for (const auto& [channel, trigger] : {std::pair{CHANNEL_A, TRIGGER_CONTINUOUS_OFF},
                                           {CHANNEL_B, TRIGGER_IMMEDIATE},
                                           {CHANNEL_B, TRIGGER_DELAY_AUTO}}) {
        PowerMeter_Meas meter{bench.fi(), "", 0, {.channel = channel, .triggerMode = trigger, .averages = AVERAGES_4}};
        ASSERT_TRUE(meter.makeConnect());
        meter.setupMeas();
        EXPECT_TRUE(meter.JseriesSensorType());
        EXPECT_FALSE(meter.WseriesSensorType());
        EXPECT_NEAR(meter.makeMeas(2e9), bench.outputDbm(), 0.01);
        // The signal is still at 2 GHz, so naming 50 MHz applies the wrong correction and must
        // shift the reading by more than 0.2 dB.
        EXPECT_GT(std::abs(meter.makeMeas(50e6) - bench.outputDbm()), 0.2);
    }

    bench.scpi("OUTP OFF");
    // With no signal the result is a marker value and not a level. The extra parentheses keep the
    // macro from splitting its argument at the commas inside the braces.
    EXPECT_EQ((PowerMeter_Meas{bench.fi(), "", 0, CHANNEL_A}.makeMeas()), PowerMeter_Meas::kInsufficientPower);
}

TEST(SimulatedMeter, ADriftedZeroShowsAsAStepBetweenItsRanges)
{
    auto drifted = profile("analog");
    drifted.errors["sensor_zero_uw"].value = 5.0;
    Bench bench{drifted};
    PowerMeter_Meas meter{bench.fi(), "", 0, CHANNEL_A};
    meter.makeConnect();
    meter.setFrequency(2e9);

    double low = 0.0;
    double high = 0.0;
    // The zero error of 5 uW is 0.005 mW. Against about 0.1 mW at -10 dBm the ratio is 1.05, a
    // step of roughly 0.21 dB.
    EXPECT_NEAR(meter.checkRange(low, high), sim::toDb(1.0 + 0.005 / sim::fromDb(bench.outputDbm())), 0.001);
}

TEST(SimulatedBench, ComplainsOfWhatItDoesNotUnderstand)
{
    auto oneChannel = profile("analog");
    oneChannel.wSeriesSensor = true;
    Bench bench{oneChannel};
    PowerMeter_Meas meter{bench.fi(), "", 0, CHANNEL_A};
    meter.makeConnect();
    EXPECT_TRUE(meter.WseriesSensorType());
    // Each command must bring exactly one complaint that quotes it. Taking the complaints also
    // empties the list, so the next turn and the destructor start from nothing.
    for (const char* command : {"FETC2?", "SENSE3:FREQ 1", "SENSE1:SPEED 0", "CAL1:AUTO ONCE", "READ?"}) {
        CalTestUtils::writeRemotePowerMeter(command, 1.0);
        EXPECT_THAT(bench.backplane.takeComplaints(), ElementsAre(HasSubstr(command)));
    }
    bench.firmware.connectRemote(REMOTE_SPEC_ANALYZER);
    // 27e9 lies above the analyzer's upper limit of 26.5 GHz, and BAND:RES comes without the value
    // it needs.
    for (const char* command : {"CALC:MARK5:Y?", "FREQ:CENT 27e9", "BAND:RES"}) {
        CalTestUtils::writeRemoteSpecAnalyzer(command, 1.0);
        EXPECT_THAT(bench.backplane.takeComplaints(), ElementsAre(HasSubstr(command)));
    }
}

TEST(SimulatedBench, TheHostTellsWhyATransferFailed)
{
    auto unplugged = profile("analog");
    unplugged.analyzerPlugged = false;
    Bench bench{unplugged};
    EXPECT_FALSE((SpecAnalyzer_Meas{bench.fi(), "", 0, {}}.makeConnect()));
    EXPECT_THAT(bench.host.log, HasSubstr("SA Error Code:      +17\n"));

    char reply[100];
    // Nothing has connected the power meter yet, hence the invalid link. Once it is connected, a
    // read with no query before it has nothing to fetch, so it times out and returns 0.
    EXPECT_FALSE(CalTestUtils::writeRemotePowerMeter("*CLS", 1.0));
    EXPECT_THAT(bench.host.log, HasSubstr("  Invalid Link\n"));
    bench.firmware.connectRemote(REMOTE_POWER_METER);
    EXPECT_EQ(CalTestUtils::readRemotePowerMeter(reply, 100, 1.0), 0);
    EXPECT_THAT(bench.host.log, HasSubstr("  I/O Timeout\n"));
}

TEST(SimulatedAnalyzer, ReadsTheToneThatItIsTunedTo)
{
    Bench bench;
    SpecAnalyzer_Meas analyzer{
        bench.fi(), "", 0, {.frequencyHz = 2e9, .resolutionBwHz = 100, .markerFunc = MARKER_FUNC_BAND}};
    ASSERT_TRUE(analyzer.makeConnect());
    EXPECT_EQ(analyzer.getMaxFrequency(), 26.5e9);
    EXPECT_EQ(bench.scpi(":ROSC:SOURCE?"), "INT\n");
    ASSERT_TRUE(analyzer.setupMeas());
    // The switch to the external reference belongs to setupMeas; after makeConnect alone the
    // source was still internal.
    EXPECT_EQ(bench.scpi(":ROSC:SOURCE?"), "EXT\n");

    const double dbm = bench.outputDbm();
    EXPECT_NEAR(analyzer.makeMeas(), dbm, 1e-6);
    analyzer.setFrequency(2e9 + 50);
    // With false no new sweep is taken, so the 50 Hz offset does not show yet.
    EXPECT_NEAR(analyzer.makeMeas(1, false), dbm, 1e-6); // still the last sweep
    // 50 Hz is half of the 100 Hz resolution bandwidth, which puts the tone at the half-power
    // point: 10 log 0.5 is -3.01 dB.
    EXPECT_NEAR(analyzer.makeMeas(), dbm - 3.0103, 1e-4);
    analyzer.setFrequency(2e9 + 5e6);
    EXPECT_LT(analyzer.makeMeas(), -110.0);
    // The span reaches 10 MHz to either side of the centre, so the tone 5 MHz below it is measured
    // again.
    analyzer.setSpan(20e6);
    EXPECT_NEAR(analyzer.makeMeas(), dbm, 1e-3);

    // Only the signal path is cut; the remote link must go on working, as the next checks show.
    bench.instrument.circuit<sim::SpectrumAnalyzer>().rfCabled = false;
    EXPECT_LT(analyzer.makeMeas(), -60.0);
    EXPECT_TRUE(analyzer.getSaCommunication());
    EXPECT_TRUE(analyzer.breakConnect());
}

TEST(SimulatedAnalyzer, FindsAndCountsAPeakAndKnowsEveryOtherCommand)
{
    Bench bench;
    // The span covers 1.98 to 2.08 GHz and the tone lies 30 MHz below the centre, so the level is
    // found only if the peak is searched for.
    SpecAnalyzer_Meas analyzer{bench.fi(),
                               "",
                               0,
                               {.frequencyHz = 2.03e9,
                                .spanHz = 100e6,
                                .markerFunc = MARKER_FUNC_PEAK,
                                .attenuationDb = 20,
                                .sweepTimeSeconds = 0.1,
                                .numAverages = 4,
                                .internalPreamp = true}};
    ASSERT_TRUE(analyzer.makeConnect() && analyzer.setupMeas());
    EXPECT_NEAR(analyzer.makeSettledMeas(0.01, 10, false), bench.outputDbm(), 1e-3);
    // Marker 2 does not follow the peak and reads only noise until it is moved to the tone.
    EXPECT_LT(analyzer.makeMeas(2, true), -60.0);
    analyzer.setMarkerFreq(2, 2e9);
    EXPECT_NEAR(analyzer.makeMeas(2, true), bench.outputDbm(), 1e-3);
    analyzer.setMarkerType(MARKER_FREQ_COUNT);
    // With the marker counting, the same call returns a frequency in Hz instead of a level.
    EXPECT_EQ(analyzer.makeMeas(), 2e9);

    // Nothing is measured from here on. A command the analyzer does not know would leave a
    // complaint, which the Bench destructor turns into a failure.
    for (const auto type : {ALIGN_ALL, ALIGN_RF, ALIGN_IF, ALIGN_ADC, ALIGN_IF_FLATNESS, ALIGN_GAIN}) {
        analyzer.align(type);
    }
    analyzer.preselCenter();
    analyzer.MarkerToRefLevel(1);
    analyzer.setMarkerX(2e9);
    analyzer.setMarkerFunc(MARKER_FUNC_OFF);
    analyzer.setVerticalScale(SCALE_LINEAR);
    analyzer.setFreqRef(FREQ_REF_EXTERNAL);
    EXPECT_TRUE(analyzer.OptionPresent("PRE"));
    EXPECT_FALSE(CalTestUtils::getAbortStatus());
}

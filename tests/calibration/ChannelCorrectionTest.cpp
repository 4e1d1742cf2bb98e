// The channel-correction calibration, 304, on the simulator.

#include "calibration/channel/CalRFFlatness.h"
#include "calibration/channel/SpectrumTransforms.h"
#include "simulator/circuits/baseband/ChannelResponse.h"
#include "tests/support/Rig.h"
#include "tests/support/ScriptedHost.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>

using testing::DoubleNear;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::Pointwise;

namespace {

using Values = std::vector<double>;

constexpr const char* kEdges = "BB: RF FLATNESS BANDS FREQ KHZ";
constexpr const char* kChain = "RF: RF CHAIN INDEX";
constexpr const char* kBasebandIndex = "BB: IQ FLATNESS INDEX";
constexpr const char* kDetector = "RF: ALC_LOG_DET";
constexpr const char* kIntegrator = "RF: ALC_LOOP_INT";

// The lines with which the phases begin.
constexpr const char* kSensitivity = "Cal/Test Name";
constexpr const char* kCoarse = "* RF Coarse";
constexpr const char* kBaseband = "* Baseband";
// A verdict and not a heading: a hook armed by it acts on what the calibration does after this
// line, which is the fine baseband pass.
constexpr const char* kBasebandFine = "measBbFlatness passStatus: Passed";
constexpr const char* kFine = "* RF Fine";

std::string bandArray(const char* kind, int band)
{
    return "BB: RF FLATNESS " + std::string{kind} + " " + std::to_string(band);
}

// The values must not be empty. A constant offset drops out, so only the shape of a curve is
// judged.
double peakToPeak(const Values& values)
{
    return std::ranges::max(values) - std::ranges::min(values);
}

/// Holds a stored curve against the hidden one, given in dB over Hz.
void expectCancelled(const Values& index, const Values& magnitudes, const std::function<double(double)>& hiddenDb,
                     double toleranceDb)
{
    Values before;
    Values after;
    for (std::size_t point = 0; point < magnitudes.size(); ++point) {
        // The index array holds start, stop and step in kHz, hence the factor of 1000.
        before.push_back(hiddenDb((index[0] + point * index[2]) * 1e3));
        // The magnitudes are linear factors, so in dB they add to the hidden response; a perfect
        // correction leaves a flat line.
        after.push_back(before.back() + 20 * std::log10(magnitudes[point]));
    }
    // The number of magnitudes has to fit the index: seven points from 5 MHz in steps of 20 MHz
    // must end at 125 MHz.
    EXPECT_EQ(index[0] + (magnitudes.size() - 1) * index[2], index[1]);
    // Without a hidden ripple of at least 1 dB, the next check would pass for a curve that
    // corrects nothing.
    EXPECT_GE(peakToPeak(before), 1.0);
    EXPECT_LE(peakToPeak(after), toleranceDb);
}

/// In each RF band that the source reaches and on both baseband paths. The other bands must be as they were.
void expectRippleCancelled(Rig& rig, int bandsInRange, double toleranceDb)
{
    // The simulator's own circuit gives the truth, which the calibration can only reach through
    // its detector readings.
    const auto& hidden = rig.instrument.circuit<sim::ChannelResponse>();
    const sim::ArraySet& stored = rig.backplane.arrays.stored();
    for (int band = 0; band < 10; ++band) {
        SCOPED_TRACE(band);
        const Values& magnitudes = stored.at(bandArray("MAGNITUDE", band));
        if (band < bandsInRange) {
            const auto rippleDb = [&](double hz) { return hidden.rfRippleDb(hz); };
            expectCancelled(stored.at(bandArray("INDEX", band)), magnitudes, rippleDb, toleranceDb);
        } else {
            EXPECT_THAT(magnitudes, Each(1.0));
        }
    }
    for (const sim::IqChannel channel : {sim::kI, sim::kQ}) {
        const Values& magnitudes =
            stored.at(channel == sim::kI ? "BB: I FLATNESS MAGNITUDE" : "BB: Q FLATNESS MAGNITUDE");
        const auto rippleDb = [&](double hz) { return 20 * std::log10(std::abs(hidden.pathGain(channel, hz))); };
        // The baseband curves are relative to their first point, at 0 Hz, which must therefore be
        // exactly 1.
        EXPECT_EQ(magnitudes.front(), 1.0);
        expectCancelled(stored.at(kBasebandIndex), magnitudes, rippleDb, toleranceDb);
    }
}

/// An instrument whose grids are short: each band has seven points, in two segments and a bit.
struct QuickRig : Rig {
    explicit QuickRig(const char* profileName = "vector") : Rig{profileName}
    {
        // A copy, because the installs below write to the same store. Nine edges are needed, as
        // band 9 starts from the upper edge of band 8.
        const Values edges = backplane.arrays.stored().at(kEdges);
        for (int band = 0; band < 10; ++band) {
            // Starts 15 MHz below the band's lower edge, rounded down to a whole MHz. An edge of
            // 3000001 kHz gives 2985 MHz, and 250000 kHz gives 235 MHz.
            const double start = band == 0 ? 5e3 : std::floor(edges[band - 1] / 1e3) * 1e3 - 15e3;
            install(bandArray("INDEX", band), {start, start + 120e3, 20e3});
            install(bandArray("MAGNITUDE", band), Values(7, 1.0));
            install(bandArray("PHASE", band), Values(7, 0.0));
        }
        // Five points, from 0 to 40 MHz. The test of the stored phases relies on this count.
        install(kBasebandIndex, {0.0, 40e3, 10e3});
        install(kChain, {1e3, 1e6, 3e6});
        // The hooks and checks below search the log, so it has to be written.
        setFlag("LogfileEnable", "MEDIUM");
    }

    void install(const std::string& name, const Values& values) { backplane.arrays.install(name, values); }
    // Searches the whole log, so once a phase has begun this stays true for the rest of the run.
    bool logged(const char* text) const { return host.log.find(text) != std::string::npos; }

    /// Refuses the first command that holds `part` once the log has come to `phase`.
    void refuse(const char* phase, const char* part)
    {
        host.refuseCommand = [=, this, done = false](const std::string& command) mutable {
            // The exchange stands last, so that a matching command from an earlier phase does not
            // use up the single refusal.
            return containing(part)(command) && logged(phase) && !std::exchange(done, true);
        };
    }

    /// Adds to the detector's nth reading from there on.
    void disturb(const char* phase, int nth, double volts)
    {
        host.rewriteReading = [=, this, count = 0](const std::string& point, double reading) mutable {
            // Counts from 1, and only detector readings taken after the phase has begun, because
            // && stops before the increment for all others.
            return point == kDetector && logged(phase) && ++count == nth ? reading + volts : reading;
        };
    }

    void railIntegrator(const char* phase)
    {
        host.rewriteReading = [=, this](const std::string& point, double reading) {
            // Holds for the rest of the run and not for one reading, so a search for a better
            // offset finds the integrator on the rail at each code.
            return point == kIntegrator && logged(phase) ? 13.0 : reading;
        };
    }

    void expectFailure(const char* error)
    {
        // Taken after the fault is in place, so arrays that the fault installed count as the state
        // to be kept.
        const sim::ArraySet before = backplane.arrays.stored();
        const sim::RunResult result = calibration(304);
        EXPECT_THAT(result.verdicts, ElementsAre(OPERATION_FAILED));
        EXPECT_THAT(result.complaints, IsEmpty());
        EXPECT_TRUE(backplane.arrays.stored() == before);
        // The working copies change while the calibration measures, so after a failure they have
        // to be put back as well as the store.
        EXPECT_TRUE(backplane.arrays.ram() == before);
        EXPECT_THAT(scpi("SYST:ERR?"), HasSubstr(error));
        // Reading the queue removes an entry, so this second query shows that the failure queued
        // exactly one error.
        EXPECT_THAT(scpi("SYST:ERR?"), HasSubstr("No error"));
    }
};

// `inject` captures nothing and works on the rig it is given; `reason` is text that the log must
// then contain. It tells the intended failure from another one in the same phase.
struct Fault {
    void (*inject)(QuickRig&);
    const char* reason;
};

/// Each fault must fail the phase that logs `verdict`, and no later phase may start.
void expectFailures(const char* verdict, const char* nextPhase, std::initializer_list<Fault> faults)
{
    int row = 0;
    for (const Fault& fault : faults) {
        SCOPED_TRACE(testing::Message() << "row " << row++ << ": " << fault.reason);
        // A new rig for each row, since hooks, log and arrays would otherwise carry over.
        QuickRig rig;
        fault.inject(rig);
        rig.expectFailure("Err_Cal_IntChanCorr_Failure");
        EXPECT_TRUE(rig.logged(fault.reason));
        EXPECT_TRUE(rig.logged(verdict));
        EXPECT_FALSE(rig.logged(nextPhase));
    }
}

} // namespace

TEST(ChannelCorrection, CancelsTheHiddenRippleAndFindsTheSameAgain)
{
    for (const auto& [name, bandsInRange] : {std::pair{"vector", 10}, std::pair{"vector-early", 7}}) {
        SCOPED_TRACE(name);
        Rig rig{name};
        ASSERT_TRUE(passed(rig.calibration(304)));
        // A copy, because the second run writes to the same store.
        const sim::ArraySet stored = rig.backplane.arrays.stored();
        EXPECT_TRUE(std::ranges::is_sorted(rig.panel.progress));
        EXPECT_EQ(rig.panel.progress.back(), 100);
        expectRippleCancelled(rig, bandsInRange, 0.05);

        // The second run starts with the first one's corrections stored. Finding the same values
        // again shows that an old correction is not counted into the new one.
        ASSERT_TRUE(passed(rig.calibration(304)));
        for (const auto& [array, values] : stored) {
            EXPECT_THAT(rig.backplane.arrays.stored().at(array), Pointwise(DoubleNear(1e-4), values)) << array;
        }
    }
}

TEST(ChannelCorrection, CancelsTheRippleOnceALargeSkewIsCorrected)
{
    for (const auto& [name, bandsInRange, skewPs] : {std::tuple{"vector", 10, 640.0}, {"vector-early", 7, -870.0}}) {
        SCOPED_TRACE(name);
        sim::Profile skewed = profile(name);
        // One row delays Q and the other advances it, so a correction with the wrong sign would
        // double the skew instead of removing it.
        skewed.errors["q_delay_ps"].value = skewPs;
        Rig rig{skewed};
        // Has to run before 304, which would take the skew for a tilt when there is a quadrature
        // error too, as the next test shows.
        ASSERT_TRUE(passed(rig.calibration(305)));
        ASSERT_TRUE(passed(rig.calibration(304)));
        expectRippleCancelled(rig, bandsInRange, 0.01);
    }
}

// With a quadrature error q and a skew t, a tone at f from the carrier and its image together have the power
// 1 + sin q sin(2 pi f t). The detector sees both, and the stitching carries that tilt from segment to segment.
TEST(ChannelCorrection, TakesUncorrectedSkewAndQuadratureErrorForATilt)
{
    using std::numbers::pi;
    constexpr double kDegrees = 2.0;
    constexpr double kSkewPs = -262.0;
    // For small angles both sines equal their arguments, and 10 log10(1 + x) is about 4.343 x. So
    // 4.343 * 0.0349 * -1.646e-9 gives about -0.25 dB per GHz.
    constexpr double kDbPerHz = 10 / std::numbers::ln10 * (kDegrees * pi / 180) * (2 * pi * kSkewPs * 1e-12);
    sim::Profile skewed = profile("vector-early");
    skewed.errors["q_delay_ps"].value = kSkewPs;
    skewed.errors["quadrature_deg"].value = kDegrees;
    // The share that grows with frequency is switched off, since the tilt is a straight line only
    // while the quadrature error is constant.
    skewed.errors["quadrature_deg_per_ghz"].value = 0.0;
    Rig rig{skewed};
    ASSERT_TRUE(passed(rig.calibration(304)));

    const auto& hidden = rig.instrument.circuit<sim::ChannelResponse>();
    const sim::ArraySet& stored = rig.backplane.arrays.stored();
    // The stored curve counters the apparent tilt together with the real ripple, so it is flat
    // only against their sum.
    const auto rippleAndTiltDb = [&](double hz) { return hidden.rfRippleDb(hz) + kDbPerHz * hz; };
    // The tilt comes to 0.26 dB over this band.
    expectCancelled(stored.at(bandArray("INDEX", 5)), stored.at(bandArray("MAGNITUDE", 5)), rippleAndTiltDb, 0.01);
}

TEST(ChannelCorrection, NeedsNoEdgesAboveTheSourcesRange)
{
    QuickRig rig{"vector-early"};
    Values edges = rig.backplane.arrays.stored().at(kEdges);
    // Cut after the rig is built, since its grids are laid out from the full list. Seven edges
    // bound bands 0 to 6, which are all that this source reaches.
    edges.resize(7);
    rig.install(kEdges, edges);
    EXPECT_TRUE(passed(rig.calibration(304)));
}

TEST(ChannelCorrection, StoresThePhasesThatGoWithTheMagnitudes)
{
    sim::ArraySet stored;
    {
        QuickRig rig{"vector-early"};
        rig.install(bandArray("MAGNITUDE", 8), {1.0, 1.1, 1.3, 1.0, 0.9, 1.0, 1.0}); // above this source's range
        // Only the coarse baseband pass decides the phases: it reads the Q path 1 dB high at its third point.
        rig.disturb(kBaseband, 7, 0.0064);
        ASSERT_TRUE(passed(rig.calibration(304)));
        // Copied out, because the rig ends with this block, before the ScriptedHost below is made.
        stored = rig.backplane.arrays.stored();
    }
    const ScriptedHost host;
    const auto phasesOf = [](const Values& magnitudes) {
        Values phases(magnitudes.size());
        EXPECT_TRUE(phaseApproximation(magnitudes, phases));
        return phases;
    };
    const auto basebandPhasesOf = [&](const Values& m) {
        // The response is even about 0 Hz, so the five magnitudes are mirrored into nine with m[0]
        // at index 4. The phases from index 4 on belong to the frequencies from 0 upwards.
        const Values phases = phasesOf({m[4], m[3], m[2], m[1], m[0], m[1], m[2], m[3], m[4]});
        return Values(phases.begin() + 4, phases.end());
    };

    EXPECT_EQ(stored[bandArray("MAGNITUDE", 8)][2], 1.3);
    // Band 0 is measured and band 8 is out of range. Band 8 keeps its magnitudes but still gets
    // phases computed from them.
    for (const int band : {0, 8}) {
        EXPECT_EQ(stored[bandArray("PHASE", band)], phasesOf(stored[bandArray("MAGNITUDE", band)]));
    }
    EXPECT_THAT(stored["BB: I FLATNESS PHASE"],
                Pointwise(DoubleNear(0.002), basebandPhasesOf(stored["BB: I FLATNESS MAGNITUDE"])));
    // The Q phases still carry the 1 dB error of the coarse pass, whereas the fine pass has
    // replaced the magnitudes, so the two must not match.
    EXPECT_THAT(stored["BB: Q FLATNESS PHASE"],
                Not(Pointwise(DoubleNear(0.02), basebandPhasesOf(stored["BB: Q FLATNESS MAGNITUDE"]))));
    // Expects 0.59 dB, since sin^4(60 degrees) is 9/16. Had the disturbed coarse reading remained,
    // the value would be off by about 1 dB.
    EXPECT_NEAR(20 * std::log10(stored["BB: Q FLATNESS MAGNITUDE"][2]), 1.05 * 9 / 16, 0.03); // sin^4(60 degrees)
}

TEST(ChannelCorrection, MovesChainPointsThatRepeatOrLieAboveTheRange)
{
    Rig rig{"vector-early"};
    Values khz{1e6, 1e6, 3e6};
    // The 9.0 entries belong to points that will be moved, so none of them may turn up in the
    // result.
    Values dbm{3.0, 9.0, 4.0};
    khz.resize(17, 3.1e6);
    dbm.resize(17, 9.0);
    rig.backplane.arrays.install(kChain, khz);
    rig.backplane.arrays.install("RF: ALC REF DAC MIDV POWER", dbm);

    rig.fi()->setRfOutput(1);
    rig.fi()->setOutputPower(10.0); // takes the attenuator out
    LogDetector detector{rig.fi()};
    ASSERT_TRUE(detector.load());
    ASSERT_TRUE(CalRFFlatness{rig.fi()}.measAbusSensitivity(detector));

    // The repeated 1 GHz moves up by 5 MHz. The points given as 3.1 GHz follow on from 3 GHz in
    // the same steps; after twelve of them, at 3060 MHz, the rest stay together.
    EXPECT_THAT(detector.chainHz.values(),
                testing::ElementsAreArray({1000e6, 1005e6, 3000e6, 3005e6, 3010e6, 3015e6, 3020e6, 3025e6, 3030e6,
                                           3035e6, 3040e6, 3045e6, 3050e6, 3055e6, 3060e6, 3060e6, 3060e6}));
    // A moved point takes the power of the point that it follows: 3.0 from the first at 1 GHz, and
    // 4.0 from the one at 3 GHz.
    EXPECT_EQ(detector.midVPowerDbm[1], 3.0);
    EXPECT_EQ(detector.midVPowerDbm[16], 4.0);
    rig.fi()->setOutputPower(1.5);
    // A frequency beyond the last chain point must still give a usable power.
    EXPECT_NEAR(detector.measPowerDb(3.2e9), 1.5, 0.02);
}

TEST(ChannelCorrection, SetsTheIqPathFromItsArrays)
{
    ScriptedHost host;
    host.source.replies["FREQ:CENT? MIN"] = {"+1E9\n"};
    host.source.replies["FREQ:CENT? MAX"] = {"+6E9\n"};
    host.latches["BB: IQ_I_GAIN_DAC"] = 700;
    host.arrays = {{"BB: RF FREQ INDEX", {1e6, 2e6}}, {"BB: IQ PRELEVEL REF", {100, 103}},
                   {"BB: IQ VBLO", {200, 210}},       {"BB: IQ QUAD", {300, 310}},
                   {"BB: IQ I OFFSET", {400, 410}},   {"BB: IQ Q OFFSET", {500, 510}},
                   {"BB: IQ GAIN IMB", {0.01, 0.02}}};
    CalRFFlatness::IqCalData iq;
    ASSERT_TRUE(CalRFFlatness::loadIqCalData(iq));
    CalRFFlatness cal{host.fi()};

    EXPECT_TRUE(cal.setIqSystem(1.5e9, iq));
    EXPECT_EQ(host.latches, (decltype(host.latches){{"BB: PRE_LEVEL_REF_DAC", 101},
                                                    {"BB: VBLO_DAC", 205},
                                                    {"BB: QUAD_DAC", 305},
                                                    {"BB: KEST_I_OFFSET_DAC", 405},
                                                    {"BB: KEST_Q_OFFSET_DAC", 505},
                                                    {"BB: IQ_I_GAIN_DAC", 700},
                                                    {"BB: IQ_Q_GAIN_DAC", 700}}));
    EXPECT_EQ(host.source.sent.back(), "DIAG:BBG:CAL:GAIN RATIO, 0.015000");

    // Outside the grid the nearest end value holds; nothing is extrapolated.
    for (const auto& [hz, code] : {std::pair{0.5e9, 200U}, std::pair{3e9, 210U}}) {
        EXPECT_TRUE(cal.setIqSystem(hz, iq));
        EXPECT_EQ(host.latches["BB: VBLO_DAC"], code);
    }
}

TEST(ChannelCorrection, MeasuresNothingWithoutItsData)
{
    // No phase may reach a verdict here, so the text that must be absent is the one that the
    // verdicts share.
    expectFailures("FAIL", "passStatus",
                   {
                       {[](QuickRig& r) { r.host.refuseArray = containing("BB: IQ VBLO"); }, "Cannot open"},
                       {[](QuickRig& r) { r.install("BB: IQ QUAD", {1.0}); }, "are needed: BB: IQ QUAD"},
                       {[](QuickRig& r) { r.install(kChain, Values(301, 1e6)); }, "Too many elements"},
                       {[](QuickRig& r) { r.host.rewriteReply = replyTo("? MAX", "0\n"); }, "no maximum frequency"},
                   });
}

TEST(ChannelCorrection, FailsInTheSensitivityPhase)
{
    constexpr const char* kOutOfRange = "ALC Log Det Sensitivity out of allowable range.";
    // The same 26 mV is added and then taken away, to leave the allowed range at both ends. A
    // reading that is not a number must fail as well.
    expectFailures("measAbusSensitivity passStatus: Failed", kCoarse,
                   {
                       {[](QuickRig& r) { r.disturb(kSensitivity, 3, 0.026); }, kOutOfRange},
                       {[](QuickRig& r) { r.disturb(kSensitivity, 3, -0.026); }, kOutOfRange},
                       {[](QuickRig& r) { r.disturb(kSensitivity, 1, NAN); }, kOutOfRange},
                       {[](QuickRig& r) {
                            r.install(kChain, {1e3});
                            // At 1 MHz a shift of 0.05 V is tolerated, as the end of this test
                            // shows, but a detector that does not move at all must fail even
                            // there.
                            r.backplane.forcePoint(kDetector, 0.3);
                        },
                        kOutOfRange},
                       {[](QuickRig& r) {
                            r.install(kChain, {0.0, 1e6});
                        },
                        "first point"},
                       {[](QuickRig& r) {
                            // A later point above the range can take the power of the one before
                            // it; the first has none before it.
                            r.install(kChain, {7e6, 8e6});
                        },
                        "first point"},
                       {[](QuickRig& r) {
                            r.install(kChain, {1e6, 1e6});
                            r.refuse(kSensitivity, "SYNT:FREQ");
                        },
                        "Communication problem"},
                       {[](QuickRig& r) {
                            Values khz(16, 6e6); // twelve repeats are moved, and the rest are not measured
                            khz.back() = 1e6;
                            r.install(kChain, khz);
                        },
                        "falls back"},
                   });

    QuickRig rig;
    rig.disturb(kSensitivity, 1, 0.05); // at 1 MHz, where the slope is not judged
    rig.host.refuseCommand = [&, queued = false](const std::string& command) mutable {
        if (command == "POW:ATT:AUTO ON" && !std::exchange(queued, true)) {
            rig.backplane.errorQueues.push(-222, "Data out of range"); // the sweep's errors are only logged
        }
        // Refuses nothing. The hook serves only to queue the error at the moment this command
        // passes.
        return false;
    };
    EXPECT_TRUE(passed(rig.calibration(304)));
    EXPECT_TRUE(rig.logged("Data out of range"));
}

TEST(ChannelCorrection, FailsInTheCoarsePhase)
{
    constexpr const char* kIndex = "BB: RF FLATNESS INDEX 2";
    constexpr const char* kBadBand = "whole positive steps apart";
    // In the rows that disturb the fourth reading, the log places it at 25 MHz, which is the
    // second point of band 0: that grid starts at 5 MHz in steps of 20 MHz.
    expectFailures("measRfFlatness passStatus: Failed", kBaseband,
                   {
                       {[](QuickRig& r) { r.install(kEdges, {250e3}); }, "Band 1 has no upper edge"},
                       {[](QuickRig& r) {
                            r.install(kIndex, {400e3, 500e3});
                        },
                        "are needed"},
                       {[](QuickRig& r) {
                            r.install(kIndex, {400e3, 500e3, 0.0});
                        },
                        kBadBand},
                       {[](QuickRig& r) {
                            // The 100 MHz downwards make ten whole steps of -10 MHz, so only the
                            // sign is wrong.
                            r.install(kIndex, {500e3, 400e3, -10e3});
                        },
                        kBadBand},
                       {[](QuickRig& r) {
                            // Start and stop coincide, which leaves a single point, and a single
                            // point has no phase.
                            r.install(kIndex, {400e3, 400e3, 10e3});
                        },
                        kBadBand},
                       {[](QuickRig& r) {
                            // Makes 351 points, a number that phaseApproximation refuses too.
                            r.install(kIndex, {400e3, 750e3, 1e3});
                        },
                        kBadBand},
                       {[](QuickRig& r) {
                            // Steps of 30 MHz do not divide the 100 MHz evenly, so the last point
                            // would miss the stop frequency.
                            r.install(kIndex, {400e3, 500e3, 30e3});
                        },
                        kBadBand},
                       {[](QuickRig& r) { r.refuse(kCoarse, "TTAB"); }, "Communication problem"},
                       {[](QuickRig& r) { r.refuse(kCoarse, "NLIM 0"); }, "Communication problem"},
                       {[](QuickRig& r) { r.refuse(kCoarse, "CORR:STATE OFF"); }, "Communication problem"},
                       {[](QuickRig& r) { r.refuse(kCoarse, "SYNT:FREQ"); }, "Communication problem"},
                       {[](QuickRig& r) { r.refuse(kCoarse, "FRAC:FREQ"); }, "Communication problem"},
                       {[](QuickRig& r) { r.refuse(kCoarse, "GAIN RATIO"); }, "Communication problem"},
                       {[](QuickRig& r) { r.refuse(kCoarse, "? MIN"); }, "gave no number"},
                       {[](QuickRig& r) { r.railIntegrator(kCoarse); }, "The ALC Adjustment failed"},
                       {[](QuickRig& r) { r.disturb(kCoarse, 4, -0.02); }, "unrepeatable at 25.000000 MHz"},
                       {[](QuickRig& r) { r.disturb(kCoarse, 4, NAN); }, "unrepeatable at 25.000000 MHz"},
                       {[](QuickRig& r) { r.host.failArrayWrite = containing("PHASE 9"); }, "Cannot write"},
                   });
}

TEST(ChannelCorrection, FailsInTheBasebandPhase)
{
    constexpr const char* kBadGrid = "a positive step apart";
    // Rows armed at kBaseband strike the coarse pass and those at kBasebandFine the fine one. A
    // failure in either has to end in the same verdict and keep the fine RF phase from starting.
    expectFailures("measBbFlatness passStatus: Failed", kFine,
                   {
                       {[](QuickRig& r) { r.host.refuseArray = containing(kBasebandIndex); }, "Cannot open"},
                       {[](QuickRig& r) {
                            r.install(kBasebandIndex, {0.0, 40e3, 0.0});
                        },
                        kBadGrid},
                       {[](QuickRig& r) {
                            // A positive step, but start and stop coincide, so there is only one
                            // point.
                            r.install(kBasebandIndex, {0.0, 0.0, 1e3});
                        },
                        kBadGrid},
                       {[](QuickRig& r) {
                            // Evenly spaced, but 101 points long.
                            r.install(kBasebandIndex, {0.0, 100e3, 1e3});
                        },
                        kBadGrid},
                       {[](QuickRig& r) { r.refuse(kBaseband, "118,2"); }, "Coarse passStatus: Failed"},
                       {[](QuickRig& r) { r.refuse(kBaseband, "NLIM"); }, "Coarse passStatus: Failed"},
                       {[](QuickRig& r) { r.refuse(kBaseband, "TONE Q"); }, "Coarse passStatus: Failed"},
                       {[](QuickRig& r) { r.disturb(kBaseband, 4, INFINITY); }, "not a positive number"},
                       {[](QuickRig& r) { r.host.failArrayWrite = containing("Q FLATNESS PHASE"); }, "Cannot write"},
                       {[](QuickRig& r) { r.refuse(kBasebandFine, "118,3"); }, "Communication problem"},
                       {[](QuickRig& r) { r.refuse(kBasebandFine, "CORR:STATE ON"); }, "Communication problem"},
                       {[](QuickRig& r) { r.railIntegrator(kBasebandFine); }, "The ALC Adjustment failed"},
                   });
}

TEST(ChannelCorrection, FailsInTheFinePhase)
{
    // Logged when the source moves on to 125 MHz. A shift of 3 mV from there on, nearly half a dB
    // on this detector, is enough to make two neighbouring segments disagree where they meet.
    constexpr const char* kSecondSegment = "Segment CW Frequency: 125000000";
    // This is the last measuring phase, so what must not follow is the storing of the arrays.
    expectFailures("measRfFineFlatness passStatus: Failed", "FLUSHing",
                   {
                       {[](QuickRig& r) { r.refuse(kFine, "CORR:STATE ON"); }, "Communication problem"},
                       {[](QuickRig& r) { r.refuse(kFine, "NLIM -30"); }, "Communication problem"},
                       {[](QuickRig& r) { r.railIntegrator(kFine); }, "The ALC Adjustment failed"},
                       {[](QuickRig& r) { r.disturb(kSecondSegment, 3, 0.003); }, "Segment Crossover"},
                       {[](QuickRig& r) { r.disturb(kFine, 4, NAN); }, "not a positive number"},
                       {[](QuickRig& r) {
                            // Tied to the phase, so that earlier phases can still open the same
                            // array.
                            r.host.refuseArray = [&](auto& name) {
                                return name == bandArray("MAGNITUDE", 3) && r.logged(kFine);
                            };
                        },
                        "Cannot open"},
                   });
}

TEST(ChannelCorrection, AStoreThatFailsIsReported)
{
    QuickRig rig;
    // All phases pass and only the store fails. The log must therefore show that storing began,
    // and the working arrays must still return to their old values.
    rig.host.refuseStore = true;
    rig.expectFailure("Err_Cal_IntChanCorr_Failure");
    EXPECT_TRUE(rig.logged("FLUSHing"));
}

TEST(ChannelCorrection, AnAbortEndsThePhaseAtItsNextPoint)
{
    const std::pair<const char*, const char*> phases[] = {
        {kSensitivity, "ABORT REQUESTED"},
        {kCoarse, "measRfFlatness passStatus: Failed"},
        {kBaseband, "measBbFlatness Coarse passStatus: Failed"}, // with a single point, which has no phase
        {kBasebandFine, "measBbFlatness passStatus: Failed"},
        {kFine, "measRfFineFlatness passStatus: Failed"},
    };
    for (const auto& [start, verdict] : phases) {
        SCOPED_TRACE(start);
        QuickRig rig;
        rig.setFlag("CalFlushOnFail", "ON"); // does not hold for an abort
        // Kept outside the hook, so that the test can see afterwards how far the measurement went.
        int readings = 0;
        rig.host.rewriteReading = [&, phase = start](const std::string& point, double volts) {
            if (point == kDetector && rig.logged(phase) && ++readings == 1) {
                // The first detector reading of the phase sets the abort for the very next poll,
                // wherever in the phase that comes.
                rig.panel.abortAtPoll = rig.panel.polls + 1;
            }
            return volts;
        };
        rig.expectFailure("Err_Cal_Aborted");
        EXPECT_TRUE(rig.logged(verdict));
        // The point in hand may still be finished, but the phase must not go on through its grid.
        EXPECT_LE(readings, 4);
    }
}

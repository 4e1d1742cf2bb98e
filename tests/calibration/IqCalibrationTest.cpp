// 301 as a whole, on the simulator.

#include "calibration/CalArrayNames.h"
#include "simulator/circuits/baseband/IqModulator.h"
#include "tests/support/Rig.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using namespace bb_array;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// The two profiles differ in hardware as well as in hidden errors. Expected values that depend on
// the hardware branch on rfHardwareId() > 4, not on these names.
constexpr const char* kVectorProfiles[] = {"vector", "vector-early"};
// These arrays run parallel to RF_FREQ_INDEX: one index picks the frequency and its four
// corrections, as residueAt() relies on.
constexpr const char* kPerFrequency[] = {IQ_QUAD, IQ_GAIN_IMB, IQ_I_OFFSET, IQ_Q_OFFSET};
constexpr const char* kFailureReport = "+500,\"Err_Cal_IQ_Failure\"";
constexpr const char* kAbortReport = "+500,\"Err_Cal_Aborted\"";
// Serves both as a corrupt array element and as a reading without a number. It compares unequal to
// everything, itself included, so a check for it needs std::isfinite().
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
// Scale of the offset corrections: 1 mV is 62.1 codes.
constexpr double kModulatorCodesPerVolt = 62100.0;

/// In dBc.
struct Spurs {
    // Power at the carrier itself, relative to the wanted tone 500 kHz above it. More negative is
    // better.
    double leakage;
    // Power 500 kHz below the carrier, the mirror of the wanted tone, on the same scale.
    double image;
};

// Joins three views of one instrument: the errors hidden in its profile, the arrays that 301
// stores, and the tones it puts out. Tests build a new one per case, because arrays, latches, log
// and error queue carry over from one run to the next.
class IqRig : public Rig {
public:
    explicit IqRig(sim::Profile instrumentProfile) : Rig{std::move(instrumentProfile)}
    {
        setFlag("LogfileEnable", "LOW");
    }
    explicit IqRig(const std::string& name = "vector") : IqRig{profile(name)} {}

    // The kind of run comes from CAL:IQ:TYPE, which requestRange() and requestDc() set beforehand.
    // The FULL tests leave it as the rig starts.
    sim::RunResult calibrate() { return calibration(301); }

    // Equal limits are allowed and ask for a single frequency, which makes the run shorter: see
    // the USER tests.
    void requestRange(double startHz, double stopHz)
    {
        scpi("CAL:IQ:TYPE USER;CAL:IQ:STAR " + std::to_string(startHz) + ";CAL:IQ:STOP " + std::to_string(stopHz));
    }

    void playSine() { scpi("RAD:ARB:GEN:TEST:WAV;RAD:ARB:WAV 'WFM1:SINE_TEST_WFM';RAD:ARB:STATE ON;OUTP ON"); }

    // DC works on the signal as it stands, so the sine has to play before the run. Tests that need
    // another source, level or state send their commands after this call.
    void requestDc()
    {
        playSine();
        scpi("CAL:IQ:TYPE DC;FREQ 2.1e9");
    }

    // Refers to the simulator's own array, so a later run or install() shows through it. Copy the
    // vector to keep old values. An unknown name throws.
    const std::vector<double>& stored(const char* name) { return backplane.arrays.stored().at(name); }
    // Throws for an error the profile doesn't have. A test that erases one must therefore keep
    // away from the helpers that read it, such as diagonalVolts() for the gain DAC bow.
    double hidden(const std::string& name) const { return backplane.profile.errors.at(name).value; }
    std::deque<std::string>& errors() { return backplane.errorQueues.selected(); }
    // The log is searched from the start of the rig's life, so once a text has appeared this stays
    // true.
    bool logged(const char* text) const { return host.log.find(text) != std::string::npos; }

    /// The elements of an array that are no longer as they left the factory.
    std::vector<int> changed(const char* name)
    {
        std::vector<int> indices;
        for (std::size_t i = 0; i < stored(name).size(); ++i) {
            // Compared exactly, as an untouched element is bit for bit the factory's. A NaN counts
            // as changed, and so does a value a test put in with install(), since that leaves the
            // factory set alone.
            if (stored(name)[i] != backplane.arrays.factory().at(name)[i]) {
                indices.push_back(static_cast<int>(i));
            }
        }
        return indices;
    }

    /// What the hidden errors and one element of the stored arrays leave of a 0.45 V sine.
    Spurs residueAt(std::size_t element)
    {
        // The grid is in kHz.
        const double hz = stored(RF_FREQ_INDEX)[element] * 1e3;
        // Below 250 MHz the errors are those of a frequency 1 GHz higher: 100 MHz counts as 1.1
        // GHz and gives 0.1 here.
        const double ghzAboveOne = (hz < 250e6 ? hz + 1e9 : hz) / 1e9 - 1.0;
        // Each error is a value at 1 GHz plus a linear slope, so an element at 1.25 GHz adds a
        // quarter of the slope.
        const auto error = [&](const std::string& name) {
            return hidden(name) + hidden(name + "_per_ghz") * ghzAboveOne;
        };
        // What is left of one channel's offset: the modulator's and the DAC's own, in mV, plus the
        // correction. Code 32768 corrects nothing, and 32768 + 621 adds 10 mV.
        const auto offsetVolts = [&](const std::string& channel, const char* array) {
            return (error(channel + "_offset_mv") + hidden(channel + "_dac_offset_mv")) / 1000.0 +
                   (stored(array)[element] - 32768.0) / kModulatorCodesPerVolt;
        };
        const double gain = error("iq_gain") + stored(IQ_GAIN_IMB)[element];
        // The 65536 codes span 20 degrees around 32768, so 3277 codes are about one degree.
        const double degrees = error("quadrature_deg") + (stored(IQ_QUAD)[element] - 32768.0) * 20.0 / 65536.0;
        return {20.0 * std::log10(std::hypot(offsetVolts("i", IQ_I_OFFSET), offsetVolts("q", IQ_Q_OFFSET)) / 0.45),
                20.0 * std::log10(std::hypot(gain, degrees * std::numbers::pi / 360.0))};
    }

    /// At the connector, while the sine plays.
    Spurs measureSpurs()
    {
        // Output and carrier frequency are captured once, so the three levels below come from the
        // same moment.
        const auto dbAt = [tones = instrument.output(), carrierHz = backplane.frequencyHz()](double offsetHz) {
            double milliwatts = 0.0;
            for (const sim::Tone& tone : tones) {
                // Tones within 1 kHz of the wanted place are summed as power. With the carrier at
                // 2.1 GHz, an offset of -500 kHz collects what lies around 2.0995 GHz.
                milliwatts += std::abs(tone.hz - carrierHz - offsetHz) < 1e3 ? tone.milliwatts : 0.0;
            }
            return sim::toDb(milliwatts);
        };
        // Both are differences from the tone at +500 kHz, so the figures mean nothing unless the
        // sine is playing.
        return {dbAt(0.0) - dbAt(500e3), dbAt(-500e3) - dbAt(500e3)};
    }

    /// With the generator cut off, the level loop has nothing to hold: this is the power ahead of it.
    double leakageMilliwatts() { return sim::totalMilliwatts(instrument.circuit<sim::IqModulator>().output()); }

    /// Runs 301, which must fail, say so in the user's error queue and leave every copy of the arrays alone.
    void expectFailure(const char* report = kFailureReport)
    {
        // A copy, as the run works on the arrays it is compared with afterwards.
        const sim::ArraySet before = backplane.arrays.stored();
        const sim::RunResult result = calibrate();
        // Exactly one verdict and, below, exactly one entry in the error queue: a failure reported
        // twice doesn't pass either.
        EXPECT_THAT(result.verdicts, ElementsAre(OPERATION_FAILED));
        EXPECT_THAT(result.complaints, IsEmpty());
        EXPECT_THAT(errors(), ElementsAre(report));
        EXPECT_TRUE(backplane.arrays.stored() == before);
        // RAM is held against the stored set too, so this also catches a run that wrote some
        // elements and then gave up without putting them back. The two copies must agree before
        // the run.
        EXPECT_TRUE(backplane.arrays.ram() == before);
        EXPECT_EQ(backplane.readLatch("RF: ALC_OPEN_LOOP_H"), 0U);
    }
};

void expectFullNullsEveryFrequency(IqRig& rig)
{
    const std::vector<double> gridKhz = rig.stored(RF_FREQ_INDEX);
    // Counts the grid points up to and including the highest frequency of the instrument. The grid
    // must be in ascending order. With a limit of 3 GHz the element 3000000 still counts, and the
    // one after it doesn't.
    const std::size_t inRange =
        std::ranges::upper_bound(gridKhz, rig.backplane.maxFrequencyHz() / 1e3) - gridKhz.begin();
    for (std::size_t i = 0; i < inRange; ++i) {
        // Taking the smaller of the two demands that both spurs start out worse than -40 dBc.
        // Without that, the limits after the run could be met by a calibration that does nothing.
        // An ASSERT ends only this helper, and the calling test goes on.
        ASSERT_GT(std::min(rig.residueAt(i).leakage, rig.residueAt(i).image), -40.0) << gridKhz[i];
    }
    ASSERT_TRUE(passed(rig.calibrate()));
    EXPECT_THAT(rig.errors(), IsEmpty());
    // Progress may stand still but not fall. Only the last 30 values are looked at, so the run
    // must have shown at least that many.
    EXPECT_TRUE(std::ranges::is_sorted(rig.panel.progress.end() - 30, rig.panel.progress.end()));
    for (std::size_t i = 0; i < inRange; ++i) {
        EXPECT_LT(rig.residueAt(i).leakage, -55.0) << gridKhz[i];
        EXPECT_LT(rig.residueAt(i).image, -55.0) << gridKhz[i];
    }
}

// ---- FULL -----------------------------------------------------------------------------------------------------------

TEST(IqFull, NullsLeakageAndImageAtEveryFrequencyOfTheSetUpGrid)
{
    for (const char* name : kVectorProfiles) {
        SCOPED_TRACE(name);
        IqRig rig{name};
        // These two run first, and the helper reads the frequency grid only after them, so the
        // nulls are checked on the grid they leave behind.
        ASSERT_TRUE(passed(rig.calibration(750)));
        ASSERT_TRUE(passed(rig.calibration(703)));
        expectFullNullsEveryFrequency(rig);
        // An exact match in both directions: the entry must appear on hardware above 4 and must
        // not appear on the rest.
        EXPECT_EQ(rig.logged("CalIqRev2::calIqRfOutput"), rig.backplane.profile.rfHardwareId() > 4);
        EXPECT_TRUE(passed(rig.calibration(302)));
        // After 302 each quadrature element is back at the code that corrects nothing.
        EXPECT_THAT(rig.stored(IQ_QUAD), testing::Each(32768.0));
    }
}

TEST(IqFull, WithoutAGeneratorOptionLeavesOutTheGainDacsAndTheExternalOutputs)
{
    sim::Profile bare = profile("vector");
    bare.options.erase("K2C");
    bare.errors.erase("i_gain_dac_bow"); // which nothing would measure
    bare.errors.erase("q_gain_dac_bow");
    IqRig rig{bare};
    // The trace starts before the run and is held by reference, so it fills up while the run goes
    // on.
    const CallLog& calls = rig.trace();
    expectFullNullsEveryFrequency(rig);
    EXPECT_THAT(calls.all(), Not(Contains(HasSubstr("RAD:ARB"))));
    EXPECT_THAT(rig.changed(IQ_I_GAIN_DAC_LINEARITY), IsEmpty());
    EXPECT_THAT(rig.changed(IQ_I_OFFSET_EXT_OUT_CM), IsEmpty());
    // The external inputs are still calibrated without the generator, which shows as a change in
    // the first element only.
    EXPECT_THAT(rig.changed(IQ_I_OFFSET_EXT_IN), ElementsAre(0));
    EXPECT_THAT(rig.changed(IQ_I_KESTAVIN_EXT_OFST_SENS), ElementsAre(0));
}

struct ChannelArrays {
    // Ends in an underscore, unlike the channel names in residueAt(), which adds its own.
    std::string prefix; ///< of its hidden errors
    int place;          ///< within a pair of elements
    const char* linearity;
    const char* sumOffset;
    const char* inputOffset;
    const char* commonMode;
    const char* modulatorSensitivity;
};

const ChannelArrays kChannels[] = {
    {"i_", 0, IQ_I_GAIN_DAC_LINEARITY, IQ_I_OFFSET_SUM, IQ_I_OFFSET_EXT_IN, IQ_I_OFFSET_EXT_OUT_CM,
     IQ_I_KESTAVIN_EXT_OFST_SENS},
    {"q_", 1, IQ_Q_GAIN_DAC_LINEARITY, IQ_Q_OFFSET_SUM, IQ_Q_OFFSET_EXT_IN, IQ_Q_OFFSET_EXT_OUT_CM,
     IQ_Q_KESTAVIN_EXT_OFST_SENS},
};

/// The swing at an external output between the circle's centre and its diagonal, with the gain DAC at mid-scale.
double diagonalVolts(const IqRig& rig, const std::string& channel)
{
    // The drive level depends on the hardware: 0.70, or 0.95 * 0.533 = 0.506 on the earlier kind.
    const double drive = rig.backplane.profile.rfHardwareId() > 4 ? 0.70 : 0.95 * 0.533;
    // The square root of 0.5 is one channel's share at 45 degrees. The bow enters in full because
    // the gain DAC stands at mid-scale, where it peaks, and the output halves the voltage. With
    // drive 0.70, no drift and no errors this comes to about 0.226 V.
    return (1.4355 - rig.backplane.drift(0.029)) * drive * std::sqrt(0.5) * (896.0 / 1407.0) *
           (1.0 + rig.hidden(channel + "gain_dac_bow")) * 0.5 * (1.0 + rig.hidden(channel + "ext_out_gain"));
}

void expectChannelMatchesModel(IqRig& rig, const ChannelArrays& channel)
{
    SCOPED_TRACE(channel.prefix);
    const auto hidden = [&](const char* name) { return rig.hidden(channel.prefix + name); };
    // Both ends, where the bow vanishes, and three codes between them.
    for (const int code : {0, 200, 512, 900, 1023}) {
        // A parabola that is 0 at codes 0 and 1023 and practically 1 at 512. At code 200 it is
        // 0.63, so a bow of 2 % shows there as 1.26 %.
        const double bow = 4.0 * code * (1023.0 - code) / (1023.0 * 1023.0) * hidden("gain_dac_bow");
        // The array holds the factor that undoes the bow, so it is the reciprocal: 1 / 1.02 =
        // 0.980 where the gain is 2 % high.
        EXPECT_NEAR(rig.stored(channel.linearity).at(code), 1.0 / (1.0 + bow), 1e-6) << code;
    }

    const double dacVolts = hidden("dac_offset_mv") / 1000.0;
    const double inputVolts = hidden("ext_in_offset_mv") / 1000.0;
    // With the summed source only the input's own offset is new, so the correction is its
    // negative: 1 mV gives -62.1 codes.
    EXPECT_NEAR(rig.stored(channel.sumOffset)[0], -inputVolts * kModulatorCodesPerVolt, 10.0);
    // The search may stop 4 mV short, which is most of the change.
    EXPECT_NEAR(rig.stored(channel.inputOffset)[0], (dacVolts - inputVolts) * kModulatorCodesPerVolt,
                0.004 * kModulatorCodesPerVolt);

    // What the external output shows without a signal: its own offset plus the DAC's, which passes
    // through the output's gain of a half.
    const double idleVolts = hidden("ext_out_offset_mv") / 1000.0 + 0.5 * dacVolts;
    // The common mode is brought to 1.2 mV, not to zero. From an idle level of 11.2 mV that takes
    // -10 mV: -68 codes at the coarse 6800 per volt, so 32700 is expected.
    EXPECT_NEAR(rig.stored(channel.commonMode)[0], 32768.0 + (0.0012 - idleVolts) * 6800.0, 1.5);
    // The same step in the fine range, with 20 times as many codes per volt: -1360 codes, so
    // 31408.
    EXPECT_NEAR(rig.stored(channel.commonMode)[1], 32768.0 + (0.0012 - idleVolts) * 136000.0, 20.0);

    const double outputGain = 0.5 * (1.0 + hidden("ext_out_gain"));
    const std::vector<double>& scaling = rig.stored(IQ_IMPAIRMENT_SCALING);
    const double fullScaleVolts = 0.1 + diagonalVolts(rig, channel.prefix);
    EXPECT_NEAR(scaling[0 + channel.place], 3100.0 / outputGain * fullScaleVolts / 100.0, 0.05);
    EXPECT_NEAR(scaling[6 + channel.place], 2.0 * kModulatorCodesPerVolt / outputGain, 400.0);
    // Without drift this is simply 2 * 6800 = 13600. Drift is taken off the volts per code before
    // the reciprocal, so it raises the result.
    EXPECT_NEAR(scaling[9 + channel.place], 2.0 / (1.0 / 6800.0 - rig.backplane.drift(0.08) / 32768.0), 2.0);
    EXPECT_NEAR(scaling[11 + channel.place], 2.0 * 3100.0 / outputGain, 1.0);
    // The same number is stored in two arrays, so they must agree exactly and not just within a
    // tolerance.
    EXPECT_EQ(rig.stored(channel.modulatorSensitivity)[0], scaling[6 + channel.place]);
    // The fine range is a twentieth, but the first of the two points lies in the coarse one.
    EXPECT_NEAR(rig.stored(IQ_EXT_OUT_FINE_OFFSET_GAIN)[channel.place], 20.0 - 19.0 * idleVolts / 0.05, 0.2);
}

TEST(IqFull, MeasuresTheBasebandPathsAsTheyAreBuilt)
{
    for (const char* name : kVectorProfiles) {
        SCOPED_TRACE(name);
        IqRig rig{name};
        // Elements the run should leave alone hold their own index, so the loop below can tell
        // both that they were kept and that none moved. The measured ones start at 0.
        rig.backplane.arrays.install(IQ_IMPAIRMENT_SCALING, {0, 0, 2, 3, 4, 5, 0, 0, 8, 0, 0, 0, 0});
        ASSERT_TRUE(passed(rig.calibrate()));

        for (const ChannelArrays& channel : kChannels) {
            expectChannelMatchesModel(rig, channel);
        }
        for (const int kept : {2, 3, 4, 5, 8}) {
            EXPECT_EQ(rig.stored(IQ_IMPAIRMENT_SCALING)[kept], kept);
        }
        EXPECT_NEAR(rig.stored(IQ_GAIN_IMB_SUM)[0], (rig.hidden("q_ext_in_gain") - rig.hidden("i_ext_in_gain")) / 2.0,
                    2e-4);
        EXPECT_NEAR(rig.stored(IQ_GAIN_IMB_EXT_OUT)[0], 1.0 - diagonalVolts(rig, "i_") / diagonalVolts(rig, "q_"),
                    1e-3);
        const double rmsGain = rig.backplane.profile.rfHardwareId() > 4 ? 0.70 : 0.95;
        // The 0.0012 V is the common mode left at the output, which adds to the swing. With
        // rmsGain 0.70 and a diagonal of 0.226 V the ratio is about 4.36.
        EXPECT_NEAR(rig.stored(IQ_ATTEN_MAX_RANGE)[0],
                    std::numbers::sqrt2 * rmsGain / (0.0012 + diagonalVolts(rig, "i_")), 0.01);
    }
}

TEST(IqFull, TheOutputIsCleanBetweenGridPointsAtAnyAttenuationAndWithEitherInternalSource)
{
    IqRig rig;
    ASSERT_TRUE(passed(rig.calibrate()));
    rig.playSine();
    // The settings pile up, as nothing is reset between them: the attenuation and the SUM source
    // are tried at 5.1 GHz. Both frequencies lie between elements of the 250 MHz grid.
    for (const char* setting :
         {"FREQ 1.37e9", "FREQ 5.1e9", "RAD:CURR:IQ:MOD:ATTEN:AUTO OFF;RAD:CURR:IQ:MOD:ATTEN 0", "DM:SOUR SUM"}) {
        rig.scpi(setting);
        EXPECT_LT(rig.measureSpurs().leakage, -60.0) << setting;
        EXPECT_LT(rig.measureSpurs().image, -60.0) << setting;
    }
}

TEST(IqFull, FindsLargeOffsetsOfTheExternalInputsClosely)
{
    sim::Profile offset = profile("vector");
    offset.errors["i_ext_in_offset_mv"].value = 3.0;
    offset.errors["i_dac_offset_mv"].value = 30.0;
    offset.errors["q_ext_in_offset_mv"].value = 20.0;
    offset.errors["q_dac_offset_mv"].value = -15.0;
    IqRig rig{offset};
    ASSERT_TRUE(passed(rig.calibrate()));
    // Five codes are 0.08 mV, far tighter than the 4 mV that expectChannelMatchesModel() allows:
    // from offsets this large the search has to close in.
    EXPECT_NEAR(rig.stored(IQ_I_OFFSET_EXT_IN)[0], 0.027 * kModulatorCodesPerVolt, 5.0);
    EXPECT_NEAR(rig.stored(IQ_Q_OFFSET_EXT_IN)[0], -0.035 * kModulatorCodesPerVolt, 5.0);
}

// ---- USER -----------------------------------------------------------------------------------------------------------

TEST(IqUser, ChangesOnlyTheElementsThatSpanItsRange)
{
    // The range is widened to the grid points around it. 1.1 to 1.6 GHz needs 1.0 and 1.75 GHz as
    // outer neighbours, elements 7 to 10, while limits that lie on a grid point, such as 1.0 and
    // 1.5 GHz, take no further element.
    const struct {
        double startHz;
        double stopHz;
        std::vector<int> elements; // 7 is 1 GHz, and they are 250 MHz apart
    } kCases[] = {
        {1.1e9, 1.6e9, {7, 8, 9, 10}}, {1.0e9, 1.5e9, {7, 8, 9}}, {1.1e9, 1.1e9, {7, 8}},
        {1.25e9, 1.25e9, {8}},         {50e3, 50e3, {0}},
    };
    for (const char* name : kVectorProfiles) {
        for (const auto& each : kCases) {
            SCOPED_TRACE(testing::Message() << name << ' ' << each.startHz << ' ' << each.stopHz);
            IqRig rig{name};
            rig.requestRange(each.startHz, each.stopHz);
            ASSERT_TRUE(passed(rig.calibrate()));
            for (const char* array : kPerFrequency) {
                EXPECT_EQ(rig.changed(array), each.elements) << array;
            }
            // A single frequency gets only the nulls at the RF output. A true range goes on to the
            // external inputs and outputs. The impairment scaling stays untouched in either case.
            const bool single = each.startHz == each.stopHz;
            EXPECT_EQ(rig.changed(IQ_I_OFFSET_SUM).empty(), single);
            EXPECT_EQ(rig.changed(IQ_ATTEN_MAX_RANGE).empty(), single);
            EXPECT_THAT(rig.changed(IQ_IMPAIRMENT_SCALING), IsEmpty());

            rig.playSine();
            rig.backplane.setFrequency(each.stopHz);
            EXPECT_LT(rig.measureSpurs().leakage, -55.0);
            EXPECT_LT(rig.measureSpurs().image, -55.0);
        }
    }
}

TEST(IqUser, RepairsACorruptGainArray)
{
    IqRig rig;
    std::vector<double> gains = rig.stored(IQ_GAIN_IMB);
    // This and the NaN count as corrupt, while 0.085 is large but acceptable. Only element 8 lies
    // at the requested frequency, so the repair has to reach beyond the range.
    gains[2] = 0.1;
    gains[8] = kNan;
    gains[20] = 0.085;
    rig.backplane.arrays.install(IQ_GAIN_IMB, gains);
    rig.requestRange(1.25e9, 1.25e9);
    ASSERT_TRUE(passed(rig.calibrate()));
    // Element 2 is back at its factory value, 8 was measured anew, and 20 keeps the 0.085
    // installed above, which differs from the factory's.
    EXPECT_THAT(rig.changed(IQ_GAIN_IMB), ElementsAre(8, 20));
    // Needed next to the check above, because a NaN still in place would be listed as changed as
    // well.
    EXPECT_TRUE(std::isfinite(rig.stored(IQ_GAIN_IMB)[8]));
    EXPECT_TRUE(rig.logged("Correcting corrupt IQ Gain calibration data array."));
}

TEST(IqUser, RefusesElementsOutOfRange)
{
    constexpr const char* kGain = "IQ Gain calibration data out of allowable range.";
    // Each array is bad in its values or its reach, not in a way that stops the run at the start:
    // the fault shows once the element or the gain factor is used. 512 elements end at index 511,
    // one short of the DAC's code.
    const struct {
        const char* array;
        std::vector<double> values;
        const char* message;
    } kCases[] = {
        {IQ_QUAD, std::vector(28, 70000.0), "IQ Quad calibration data out of allowable range."},
        {IQ_Q_OFFSET, std::vector(28, -1.0), "IQ QOff calibration data out of allowable range."},
        {IQ_I_GAIN_DAC_LINEARITY, std::vector(1024, 1.3), kGain}, // the new gain is too large
        {IQ_I_GAIN_DAC_LINEARITY, std::vector(1024, 0.0), kGain}, // ... is not a number
        {IQ_Q_GAIN_DAC_LINEARITY, std::vector(512, 1.0), kGain},  // the DAC is at code 512
    };
    for (const auto& each : kCases) {
        SCOPED_TRACE(each.array);
        IqRig rig;
        rig.backplane.arrays.install(each.array, each.values);
        rig.requestRange(1e9, 2e9);
        const CallLog& calls = rig.trace();
        rig.expectFailure();
        EXPECT_TRUE(rig.logged(each.message));
        // One frequency was set and no second: the run ends at the first grid point it can't use.
        EXPECT_EQ(calls.count("setOutputFrequency"), 1);
    }
}

// ---- DC -------------------------------------------------------------------------------------------------------------

TEST(IqDc, NullsThePresentFrequencyAndGivesTheUsersStateBack)
{
    // State as a user can query it. The latches below cover what the run switches underneath and
    // no query here shows.
    constexpr const char* kState[] = {"PULM:STAT?",
                                      "AM:STAT?",
                                      "FM:STAT?",
                                      "PM:STAT?",
                                      "DM:SOUR?",
                                      "DM:STAT?",
                                      "POW?",
                                      "FREQ?",
                                      "POW:ALC:SEAR:REF?",
                                      "RAD:CURR:TYPE?",
                                      "RAD:CURR:IQ:MOD:ATTEN?",
                                      "RAD:CURR:IQ:MOD:ATTEN:AUTO?",
                                      "RAD:CURR:BAS:FREQ:OFFS?"};
    constexpr const char* kLatches[] = {"RF: ALC_MOD_OFFSET_DAC", "RF: ALC_OPEN_LOOP_H",  "RF: ALC_REF_DAC",
                                        "BB: FILTER_SELECT",      "BB: ARB_ROUTING_CNTL", "BB: IQ_EXT_IN_ENABLE"};
    for (const char* name : kVectorProfiles) {
        for (const std::string source : {"INT", "SUM"}) {
            // The inner parentheses make a std::string first. Without them the character would be
            // added to the pointer.
            SCOPED_TRACE(name + (' ' + source));
            IqRig rig{name};
            rig.requestDc();
            // Settings the run has to disturb are moved to unusual values, so that a restore to
            // defaults is told apart from a true one.
            rig.scpi("DM:SOUR " + source + ";POW -7;PULM:STAT ON;FM:STAT ON;RAD:CURR:BAS:FREQ:OFFS 2e6");
            rig.scpi("RAD:CURR:IQ:MOD:ATTEN 4.5;RAD:CURR:IQ:MOD:ATTEN:AUTO OFF");
            const auto state = [&] {
                std::vector<std::string> values;
                for (const char* query : kState) {
                    // The query is put in front of its reply, so a mismatch names the setting.
                    values.push_back(query + rig.scpi(query));
                }
                for (const char* latch : kLatches) {
                    values.push_back(latch + std::to_string(rig.backplane.readLatch(latch)));
                }
                return values;
            };
            const auto before = state();
            // Guards against a pass with nothing to null.
            ASSERT_GT(rig.measureSpurs().leakage, -40.0);
            const CallLog& calls = rig.trace();

            ASSERT_TRUE(passed(rig.calibrate()));
            EXPECT_LT(rig.measureSpurs().leakage, -60.0);
            EXPECT_LT(rig.measureSpurs().image, -60.0);
            EXPECT_EQ(state(), before);
            EXPECT_TRUE(rig.backplane.rfOn());
            // A DC run acts on the instrument's present state only: it neither writes nor stores
            // an array, and it doesn't preset.
            EXPECT_THAT(calls.only({"writeCalArrayValue", "storeCalArrays", "presetInstrument"}), IsEmpty());
        }
    }
}

TEST(IqDc, NullsTheLeakageWithTheExternalInputsAlone)
{
    for (const char* name : kVectorProfiles) {
        for (const char* generator : {"RAD:ARB:STATE ON", "RAD:ARB:STATE OFF"}) {
            SCOPED_TRACE(name + (' ' + std::string{generator}));
            sim::Profile quiet = profile(name);
            quiet.errors.erase("i_dac_offset_mv"); // the generator's own offsets leave with it
            quiet.errors.erase("q_dac_offset_mv");
            IqRig rig{quiet};
            rig.requestDc();
            rig.scpi(generator + std::string{";DM:STAT ON;DM:SOUR EXT"});
            // With the external source there is no sine to refer to, so the leakage is compared as
            // power, before and after. A factor of 1000 is 30 dB.
            const double before = rig.leakageMilliwatts();
            ASSERT_TRUE(passed(rig.calibrate()));
            EXPECT_LT(rig.leakageMilliwatts(), before / 1000.0);
            EXPECT_EQ(rig.scpi("DM:SOUR?"), "EXT\n");
        }
    }
}

TEST(IqDc, EachRevisionHasItsOwnFilterLimitAndWait)
{
    const struct {
        const char* profile;
        int highBandFilters;
        const char* wait;
    } kCases[] = {{"vector-early", 1, "delayMsec(6)"}, {"vector", 0, "delayMsec(3)"}};
    for (const auto& each : kCases) {
        SCOPED_TRACE(each.profile);
        IqRig rig{each.profile};
        rig.requestDc();
        // Only the reply is changed: the instrument stays at the 2.1 GHz of requestDc(), while the
        // run reads 3.6 GHz and picks its filter by that.
        rig.host.rewriteReply = replyTo(":FREQ?", "3.6e9\n"); // beyond the early instrument's range
        const CallLog& calls = rig.trace();
        ASSERT_TRUE(passed(rig.calibrate()));
        EXPECT_EQ(calls.count("setLatch(\"BB: FILTER_SELECT\", 254"), each.highBandFilters);
        EXPECT_GT(calls.count(each.wait), 20);
    }
}

TEST(IqDc, AnUnmetPreconditionPassesWithAMessageAndTouchesNothing)
{
    // The first case switches DM:STAT off as well, so it also fixes which of two messages comes
    // first.
    const std::pair<const char*, const char*> kCases[] = {
        {"OUTP:MOD OFF;DM:STAT OFF", "Modulation State is OFF."},
        {"DM:STAT OFF", "IQ System not active."},
        {"DM:CORR:OPT EXT", "Optimized Path not RF Output."},
    };
    for (const auto& [setting, message] : kCases) {
        IqRig rig;
        rig.requestDc();
        rig.scpi(setting);
        const CallLog& calls = rig.trace();
        const sim::RunResult result = rig.calibrate();
        EXPECT_TRUE(passed(result));
        EXPECT_THAT(result.report, HasSubstr(message));
        EXPECT_THAT(rig.errors(), IsEmpty());
        EXPECT_EQ(calls.count("setLatch"), 0);
    }
}

TEST(IqDc, AfterAFailureOrAnAbortTheStoredCorrectionsAreBackInForce)
{
    // Three ways to fail, by a DAC that doesn't move, an empty reply and a reply that is no
    // number, and two aborts at different polls.
    const std::pair<std::function<void(IqRig&)>, const char*> kCases[] = {
        {[](IqRig& rig) { rig.backplane.stickLatch("BB: KEST_Q_OFFSET_DAC", 32768); }, kFailureReport},
        {[](IqRig& rig) { rig.host.rewriteReply = replyTo(":FREQ?", ""); }, kFailureReport},
        {[](IqRig& rig) { rig.host.rewriteReply = replyTo("GAIN? RATIO", "?\n"); }, kFailureReport},
        {[](IqRig& rig) { rig.panel.abortAtPoll = 2; }, kAbortReport}, // before the nulling
        {[](IqRig& rig) { rig.panel.abortAtPoll = 5; }, kAbortReport}, // after it
    };
    for (const auto& [spoil, report] : kCases) {
        IqRig rig;
        rig.requestDc();
        rig.scpi("AM:STAT ON");
        // Spoiled only after the set-up, so that the run and not the preparation meets the
        // trouble.
        spoil(rig);
        rig.expectFailure(report);
        // The factory's quadrature correction, which must be in the DAC again whatever the run had
        // put there.
        EXPECT_EQ(rig.backplane.readLatch("BB: QUAD_DAC"), 32768U);
        EXPECT_EQ(rig.scpi("AM:STAT?"), "1\n");
    }
}

// ---- Failures -------------------------------------------------------------------------------------------------------

constexpr const char* kStepTitles[] = {"IQ Gain Dac Corrections Calibration", "IQ RF Output Calibration",
                                       "IQ External Input Calibration", "IQ External Output Calibration",
                                       "IQ Impairment Senstivity Calibration"};

TEST(IqFailure, InAnyStepEndsTheRunThereAndStoresNothing)
{
    for (std::size_t step = 0; step < std::size(kStepTitles); ++step) {
        for (const bool abort : {false, true}) {
            SCOPED_TRACE(testing::Message() << kStepTitles[step] << (abort ? ", aborted" : ", no numbers"));
            IqRig rig;
            bool reached = false;
            // Called for each reading. It passes the volts through until the step's title is in
            // the log, then either has the next poll abort the run or returns NaN from there on,
            // so the steps before it finish undisturbed.
            rig.host.rewriteReading = [&](const std::string&, double volts) {
                if (!reached && rig.logged(kStepTitles[step])) {
                    reached = true;
                    rig.panel.abortAtPoll = abort ? rig.panel.polls + 1 : 0;
                }
                return reached && !abort ? kNan : volts;
            };
            rig.expectFailure(abort ? kAbortReport : kFailureReport);
            EXPECT_TRUE(reached);
            // The last step has no successor, and the first condition keeps the index inside the
            // array.
            EXPECT_FALSE(step + 1 < std::size(kStepTitles) && rig.logged(kStepTitles[step + 1]));
        }
    }
}

TEST(IqFailure, ABrokenPartIsNamedByTheStepThatNeedsIt)
{
    // A stuck latch keeps its value whatever the run writes, so the search or sweep that turns it
    // sees no effect. Each case must end with the message of the step that depends on that part.
    const struct {
        const char* latch;
        uint32_t value;
        const char* message;
    } kCases[] = {
        {"BB: ARB_Q_DATA", 0, "IQ Signal Level out of expected range."},
        {"BB: IQ_I_GAIN_DAC", 1023, "IQ Gain DAC Calibration Data out of range."},
        {"RF: ALC_MOD_OFFSET_DAC", 4095, "The ALC Adjustment failed at the current RF frequency."},
        {"BB: QUAD_DAC", 32768, "A lower level iteration operation failed."},
        {"BB: IQ_EXT_Q_CM_DAC", 32768, "calIqExternalOutputspassStatus: 0"},
        {"BB: IQ_I_OFFSET_DAC", 0, "calIqImpairmentScalingpassStatus: 0"},
    };
    for (const auto& each : kCases) {
        SCOPED_TRACE(each.latch);
        IqRig rig;
        rig.backplane.stickLatch(each.latch, each.value);
        rig.expectFailure();
        EXPECT_TRUE(rig.logged(each.message));
    }
}

TEST(IqFailure, AGainDacCodeWithoutANumberLeavesTheLinearityAlone)
{
    IqRig rig;
    rig.host.rewriteReading = [&](const std::string& point, double volts) {
        // A single code out of the 1024 in the Q sweep is enough to reject the whole array.
        return point == "BB: ADC_INT_Q" && rig.backplane.readLatch("BB: IQ_Q_GAIN_DAC") == 700 ? kNan : volts;
    };
    rig.expectFailure();
    EXPECT_TRUE(rig.logged("IQ Gain DAC Calibration Data out of range."));
}

TEST(IqFailure, AnUnusableArrayIsNotMeasuredWith)
{
    // Lengths that don't fit: empty, too long, or one element short of the 28 frequencies. The
    // values themselves don't matter.
    const std::pair<const char*, std::size_t> kCases[] = {
        {rf_array::RF_CHAIN_INDEX, 0},
        {rf_array::ALC_REF_DAC_MIDV_DIGITAL, 299},
        {RF_FREQ_INDEX, 0},
        {RF_FREQ_INDEX, 501},
        {IQ_GAIN_IMB, 27},
        {IQ_I_OFFSET, 27},
        {IQ_I_GAIN_DAC_LINEARITY, 0},
        {IQ_Q_GAIN_DAC_LINEARITY, 1025},
    };
    for (const auto& [array, length] : kCases) {
        SCOPED_TRACE(testing::Message() << array << ' ' << length);
        IqRig rig;
        rig.backplane.arrays.install(array, std::vector(length, 1.0));
        rig.requestRange(1e9, 2e9);
        const CallLog& calls = rig.trace();
        rig.expectFailure();
        // The log must name the array, and below, nothing may have been tuned or written by then.
        EXPECT_TRUE(rig.logged(array));
        EXPECT_THAT(calls.only({"setOutputFrequency", "writeCalArrayValue"}), IsEmpty());
    }
}

TEST(IqFailure, TheImpairmentArrayMayBeShortButNeitherEmptyNorLong)
{
    // The full array has 13 elements. Eight is accepted and stays eight, so a run doesn't lengthen
    // the array; 14 is refused.
    for (const std::size_t length : {0, 8, 14}) {
        IqRig rig;
        rig.backplane.arrays.install(IQ_IMPAIRMENT_SCALING, std::vector(length, 1.0));
        if (length == 8) {
            EXPECT_TRUE(passed(rig.calibrate()));
            EXPECT_EQ(rig.stored(IQ_IMPAIRMENT_SCALING).size(), length);
        } else {
            rig.expectFailure();
        }
    }
}

TEST(IqFailure, AWriteThatFailsInAnyStepFailsTheRun)
{
    // One array for each of the five steps. expectFailure() also requires that what earlier steps
    // had already written is undone.
    for (const char* array :
         {IQ_I_GAIN_DAC_LINEARITY, IQ_GAIN_IMB, IQ_Q_OFFSET_SUM, IQ_I_OFFSET_EXT_OUT_CM, IQ_EXT_OUT_FINE_OFFSET_GAIN}) {
        SCOPED_TRACE(array);
        IqRig rig;
        rig.host.failArrayWrite = containing(array);
        rig.expectFailure();
    }
}

TEST(IqFailure, AStoreThatFailsIsReported)
{
    IqRig rig;
    rig.requestRange(1e9, 1e9);
    // All writes succeed and only the final store is refused, so the RAM copy has to be put back
    // as well.
    rig.host.refuseStore = true;
    rig.expectFailure();
    EXPECT_TRUE(rig.logged("FLUSHing"));
}

TEST(IqFailure, AGainRepairThatCannotBeWrittenEndsTheRunBeforeItMeasures)
{
    IqRig rig;
    // 0.1 counts as corrupt, which forces the repair even before the first measurement.
    rig.backplane.arrays.install(IQ_GAIN_IMB, std::vector(28, 0.1));
    rig.requestRange(1e9, 1e9);
    int opened = 0; // the second time is for the repair
    // The counter moves only for this array, because the name is compared first. Only the second
    // opening is refused, so reading the array still works.
    rig.host.refuseArray = [&](const std::string& name) { return name == IQ_GAIN_IMB && ++opened == 2; };
    const CallLog& calls = rig.trace();
    rig.expectFailure();
    EXPECT_TRUE(rig.logged("Correcting corrupt IQ Gain calibration data array."));
    EXPECT_THAT(calls.only({"setOutputFrequency", "writeCalArrayValue"}), IsEmpty());
}

TEST(IqFailure, AReplyThatMakesNoSenseIsNotWorkedWith)
{
    // Consists of digits only and would pass as a number, but has no newline at its end.
    const std::string cutShort(100, '9');
    // A reply has to be complete as well as sensible: "FULL" is the right word without its
    // newline, "full" has the newline but the wrong case, and a gain of 0 is a number that can't
    // be worked with.
    const struct {
        bool user;
        const char* query;
        std::string reply;
    } kCases[] = {
        {false, "CAL:IQ:TYPE?", "full\n"}, {false, "CAL:IQ:TYPE?", "FULL"}, {false, "CENT", "0\n"},
        {true, "CAL:IQ:STAR?", ""},        {true, "CAL:IQ:STOP?", "?\n"},   {true, "GAIN? I", ""},
        {true, "GAIN? RMSG", ""},          {true, "GAIN? RMSG", "0\n"},     {true, "GAIN? RMSG", cutShort},
        {true, "CAL:IQ:STAR?", cutShort},
    };
    for (const auto& each : kCases) {
        SCOPED_TRACE(each.query);
        IqRig rig;
        if (each.user) {
            rig.requestRange(1e9, 1.25e9);
        }
        rig.host.rewriteReply = replyTo(each.query, each.reply);
        rig.expectFailure();
    }
}

TEST(IqFailure, WithoutItsBiasNoKindMeasures)
{
    const std::pair<const char*, const char*> kCases[] = {
        {"USER", "RAD:ARB:STATE ON"}, {"USER", "SEARCH:BIAS ON"}, {"FULL", "SEARCH:BIAS ON"},
        {"DC", "SEARCH:BIAS ON"},     {"DC", "BBG:BIQ ON"},       {"DC", "SEAR:REF FIXED"},
    };
    for (const auto& [kind, command] : kCases) {
        SCOPED_TRACE(testing::Message() << kind << ' ' << command);
        IqRig rig;
        rig.playSine();
        rig.scpi(std::string{"CAL:IQ:TYPE "} + kind);
        // Set after playSine(), which itself sends RAD:ARB:STATE ON and would otherwise be refused
        // too.
        rig.host.refuseCommand = containing(command);
        rig.expectFailure();
        EXPECT_TRUE(rig.logged(command));
        // No step got as far as reporting its status.
        EXPECT_FALSE(rig.logged("passStatus: "));
    }
}

/// Sticks the points whose names begin with `point` at either rail, from each in turn of their readings in one step.
void expectFailureWheneverStuck(const sim::Profile& instrument, const char* kind, const char* stepTitle,
                                const char* point)
{
    const auto prepare = [&](IqRig& rig) {
        // All five arrays are cut to the same two elements, 1 and 1.25 GHz, since their lengths
        // have to match.
        for (const char* array : {RF_FREQ_INDEX, IQ_QUAD, IQ_GAIN_IMB, IQ_I_OFFSET, IQ_Q_OFFSET}) {
            rig.backplane.arrays.install(array, {rig.stored(array)[7], rig.stored(array)[8]}); // for speed
        }
        rig.scpi(std::string{"CAL:IQ:TYPE "} + kind);
    };
    IqRig healthy{instrument};
    prepare(healthy);
    int readings = 0;
    healthy.host.rewriteReading = [&](const std::string& name, double volts) {
        // Counts the matching readings from the step's title to the end of the run. This trial run
        // tells how many starting points there are.
        readings += name.starts_with(point) && healthy.logged(stepTitle) ? 1 : 0;
        return volts;
    };
    ASSERT_TRUE(passed(healthy.calibrate()));
    // With no readings the loop below would test nothing and still pass.
    ASSERT_GT(readings, 0);

    // Every reading is a possible moment for the point to stick, so three readings mean six runs,
    // each on a new rig.
    for (int from = 1; from <= readings; ++from) {
        for (const double rail : {-10.0, 10.0}) {
            SCOPED_TRACE(testing::Message() << point << " at " << rail << " from reading " << from);
            IqRig rig{instrument};
            prepare(rig);
            // The count belongs to this rig's function object and rises only for matching readings
            // once the step has begun. From reading `from` onwards the point stays at the rail.
            rig.host.rewriteReading = [&, count = 0](const std::string& name, double volts) mutable {
                return name.starts_with(point) && rig.logged(stepTitle) && ++count >= from ? rail : volts;
            };
            rig.expectFailure();
        }
    }
}

TEST(IqFailure, AnAdcThatSticksGivesNoRangeAndNoSensitivity)
{
    const sim::Profile vector = profile("vector");
    sim::Profile bare = vector;
    bare.options.erase("K2C"); // spares each FULL run the sweep of the gain DACs
    expectFailureWheneverStuck(vector, "USER", "IQ External Output Calibration", "BB: ADC_EXT_I");
    expectFailureWheneverStuck(vector, "USER", "IQ External Output Calibration", "BB: ADC_EXT_Q");
    expectFailureWheneverStuck(bare, "FULL", "IQ Impairment Senstivity Calibration", "BB: ADC_INT_Q");
    // The shorter prefix matches both internal and external converters, so all of them stick
    // together.
    expectFailureWheneverStuck(bare, "FULL", "IQ Impairment Senstivity Calibration", "BB: ADC_");
}

TEST(IqFailure, OnlyTheFineCommonModeSearchMayFail)
{
    IqRig rig;
    rig.requestRange(1e9, 1.25e9);
    // Adds 1 V only while the fine range is switched on, so the coarse search finds its null as
    // usual. At 136000 codes per volt the fine DAC reaches only about 0.24 V below mid-scale, so
    // it ends near code 0 and the run still passes.
    rig.host.rewriteReading = [&](const std::string& point, double volts) {
        return point == "BB: ADC_EXT_I" && rig.backplane.readLatch("BB: IQ_CM_DAC_FINE_ENABLE") != 0 ? volts + 1.0
                                                                                                     : volts;
    };
    ASSERT_TRUE(passed(rig.calibrate()));
    EXPECT_LT(rig.stored(IQ_I_OFFSET_EXT_OUT_CM)[1], 10.0); // as far as the DAC goes
}

} // namespace

/*
 * Checks the self-tests of the microwave path on simulated instruments: the multiplier (1201 to
 * 1205), the modulator and its filter (1301 to 1304) and the doubler (1401 and 1402). Tables of
 * records give an index, a name and the temperature term expected 55 degrees above 38.6, the
 * temperature at which the terms vanish. Other cases set rig.host.rewriteReading, which sees a
 * test point's name and its reading and returns what the self-test gets instead. Those callbacks
 * look at the rig at the moment of the reading, often at its output frequency, so that a record's
 * value can be worked out from its name.
 */
#include "tests/support/MicrowaveLatches.h"
#include "tests/support/SelfTestChecks.h"

#include <gmock/gmock.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <span>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

namespace {

/// A section of a step attenuator that never switches in.
Fault deadSection(const std::string& latch, uint32_t bit)
{
    return {latch + " without bit " + std::to_string(bit), [=](Rig& rig) {
                sim::Latch& attenuator = rig.backplane.latch(latch);
                // A set bit means that the section is out, so the handler sets the bit again
                // whenever a write clears it: with bit 4, a write of 8 becomes 12. The test on the
                // bit also keeps the handler's own write from being answered by another. Capturing
                // the local reference by reference binds to the latch itself, so the handler stays
                // valid after the outer lambda returns, for as long as the rig lives.
                attenuator.written.subscribe([&attenuator, bit] {
                    if ((attenuator.value() & bit) == 0) {
                        attenuator.write(attenuator.value() | bit);
                    }
                });
            }};
}

/// The frequencies in a record's name, in GHz: one, or for a delta two.
struct NamedFrequencies {
    // "Filter 10.1-10 GHz Delta" gives 10.1 and 10, because strtod stops at the hyphen. "Input
    // Detector @8.01GHz" stops at the G and gives 8.01 and 0. The name must contain a digit, since
    // the position found is added to the pointer unchecked.
    explicit NamedFrequencies(const std::string& name)
    {
        char* end = nullptr;
        first = std::strtod(name.c_str() + name.find_first_of("0123456789"), &end);
        second = *end == '-' ? std::strtod(end + 1, nullptr) : 0.0;
    }

    double first;
    // 0 when the name holds a single frequency; callers use this to tell a level from a delta.
    double second;
};

/// Leaves the instrument as it is, but for the sensor that the temperature terms come from.
void showTemperature(Rig& rig, double celsius = 38.6)
{
    // The sensor gives 1 V per 100 degrees. The default of 38.6 makes the temperature terms
    // vanish, so a record shows the bare measurement; 38.6 + 55 makes each term equal to its
    // coefficient.
    rig.backplane.forcePoint("RF: ALC_TC", celsius / 100);
}

sim::Profile withOption(const std::string& frequencyOption)
{
    sim::Profile instrument = profile("microwave");
    // Replaces the whole list, so no other option of the profile remains.
    instrument.options = {frequencyOption};
    return instrument;
}

/// A test point that reads `volts` at one output frequency and is sound at all others.
Fault forcedAt(double hz, const std::string& point, double volts)
{
    return {point + " wrong at one frequency", [=](Rig& rig) {
                // The frequencies are compared exactly. That works because those used here, such
                // as 16.5e9 and 10.005e9, are whole numbers of hertz, which a double holds without
                // rounding. The callback copies the name and the voltage, since it outlives this
                // call, but refers to the rig to see the current frequency.
                rig.host.rewriteReading = [=, &rig](const std::string& name, double reading) {
                    return name == point && rig.backplane.frequencyHz() == hz ? volts : reading;
                };
            }};
}

// Shared by the put-back checks of 1302, 1303, 1304 and 1402, so a latch added here is demanded of
// all four.
const std::vector<std::string> kPathLatches = microwaveLatches(
    {"MW: MOD_FILTER", "MW: MULT20_ATTEN1", "MW: MULT20_ATTEN2", "MW: MULT20_GAIN_DAC", "MW: MULT20_SW"});

} // namespace

TEST(MicrowavePath, PassesOnBothBoardsAndWithoutTheDoubler)
{
    expectHealthy(profile("microwave"), 1200, 1499);
    expectHealthy(profile("microwave-early"), 1200, 1499);
    expectHealthy(withOption("K1C"), 1200, 1499);
}

TEST(MicrowavePath, HasTheDoublerTestsOnlyWithTheDoubler)
{
    const auto numbersWith = [](const char* option) {
        Rig rig{withOption(option)};
        std::vector<int> numbers = rig.selftests().numbers();
        // Tests below 1200 belong to other parts of the instrument. Numbers above 1499 stay in, so
        // a new test up there would make the lists below fail.
        std::erase_if(numbers, [](int number) { return number < 1200; });
        return numbers;
    };
    EXPECT_THAT(numbersWith("K1C"), ElementsAre(1201, 1202, 1203, 1204, 1205, 1301, 1302, 1303, 1304));
    for (const char* option : {"K1D", "K1E"}) {
        EXPECT_THAT(numbersWith(option), ElementsAre(1201, 1202, 1203, 1204, 1205, 1301, 1302, 1303, 1304, 1401, 1402));
    }
}

TEST(MicrowavePath, ReportsProgress)
{
    struct Case {
        int number;
        bool abortsAtFirstRecord;
        std::vector<int> percents;
    };
    // The percentages of 1202 and 1204 are records done out of the total, cut to whole numbers.
    // 1204 has 14 records and reports after every two: 2 of 14 is 14 %, 4 of 14 is 28 %. 1202 has
    // 19 and reports after 4, 7, 11 and 16 of them. After an abort 1202 and 1402 still run through
    // their percentages without measuring, while 1204 stops at its first.
    const Case cases[] = {
        {1202, false, {21, 36, 57, 84}},
        {1202, true, {21, 36, 57, 84}},
        {1204, false, {14, 28, 42, 57, 71, 85, 100}},
        {1204, true, {14}},
        {1302, false, {30, 60, 90}},
        {1304, false, {8, 25, 42, 58, 75, 92}},
        {1402, true, {10, 30, 50, 70, 90}},
    };
    for (const auto& [number, aborts, percents] : cases) {
        Rig rig{"microwave"};
        // The scripted answers below need the prompts that this flag brings up.
        rig.setFlag("InteractiveDebug", "MEDIUM");
        rig.panel.answers = {aborts ? "Abort" : "Cont"};
        const CallLog& calls = rig.trace();
        rig.selftest(number);
        // Every self-test begins by reporting 0.
        EXPECT_EQ(std::vector(rig.panel.progress.begin() + 1, rig.panel.progress.end()), percents) << number;
        if (aborts) {
            // 1204 may set two frequencies: its first delta, 10.1-10 GHz, needs the level at 10
            // GHz, for which the test has no record of its own.
            EXPECT_LE(calls.count("setOutputFrequency"), number == 1204 ? 2 : 1) << number << " went on measuring";
        }
    }
}

TEST(Multiplier, PutsItsLatchesBack)
{
    const sim::Profile instrument = profile("microwave");
    expectLatchesRestored(instrument, 1201, {"MW: MULT20_ATTEN1", "MW: MULT20_SW"});
    expectLatchesRestored(instrument, 1202, {"MW: MULT20_ATTEN1", "MW: MULT20_ATTEN2", "MW: MULT20_SW"});
    expectLatchesRestored(instrument, 1203, {"MW: MULT20_ATTEN1", "MW: MULT20_ATTEN2"});
    expectLatchesRestored(instrument, 1204,
                          {"MW: MULT20_ATTEN1", "MW: MULT20_ATTEN2", "MW: MULT20_GAIN_DAC", "MW: MULT20_SW"});
    expectLatchesRestored(instrument, 1205, {"MW: MULT20_ATTEN1", "MW: MULT20_ATTEN2", "MW: MULT20_GAIN_DAC"});
}

TEST(Multiplier, CatchesBrokenParts)
{
    // Bit 1 of an attenuator latch is the .5 dB section and each higher bit doubles the step, so
    // bit 4 is 2 dB and bit 32 is 16 dB. A stuck gain DAC gives the same level at both ends of its
    // range, which is why 1205 has to catch it in the delta.
    expectCaught(profile("microwave"), {
                                           {deadSection("MW: MULT20_ATTEN1", 1), 1201, "AT100 .5 dB Step"},
                                           {deadSection("MW: MULT20_ATTEN1", 32), 1201, "AT100 16-8 dB Delta"},
                                           {stuck("MW: MULT20_SW", 0), 1201, "AT100 Input Power"},
                                           {stuck("MW: MULT20_SW", 3), 1202, "Filter Edge 3.20 GHz"},
                                           {forced("MW: MULT20_INP", 0.0), 1202, "Input Detector @8.01GHz"},
                                           {deadSection("MW: MULT20_ATTEN2", 4), 1203, "AT200 2 dB Step"},
                                           {forced("MW: MULT20_OUTP", NAN), 1203, "AT200 8-4 dB Delta"},
                                           {stuck("MW: MULT20_SW", 5), 1204, "Filter Edge 12.81 GHz"},
                                           {stuck("MW: MULT20_GAIN_DAC", 1000), 1204, "Filter 10.1-10 GHz Delta"},
                                           {stuck("MW: MULT20_GAIN_DAC", 2048), 1205, "Gain DAC Delta"},
                                       });
}

TEST(Multiplier, ReportsTheAttenuatorAndGainRecords)
{
    const sim::Profile instrument = profile("microwave");
    // The deltas have coefficients of their own, not the difference of the two steps: 8 dB less 4
    // dB would make -0.14 + 0.081 = -0.059, but the record has -0.058. Do not derive one from the
    // other.
    expectRecords(instrument, 1201,
                  {{0, "AT100 Input Power", 0.26},
                   {1, "AT100 .5 dB Step", -0.0105},
                   {2, "AT100 1 dB Step", -0.018},
                   {3, "AT100 2 dB Step", -0.037},
                   {4, "AT100 4 dB Step", -0.081},
                   {5, "AT100 8 dB Step", -0.14},
                   {6, "AT100 16 dB Step", -0.211},
                   {7, "AT100 8-4 dB Delta", -0.058},
                   {8, "AT100 16-8 dB Delta", -0.07}});
    expectRecords(instrument, 1203,
                  {{0, "AT200 Output Power", -1.4},
                   {1, "AT200 .5 dB Step", 0.0283},
                   {2, "AT200 1 dB Step", 0.07},
                   {3, "AT200 2 dB Step", 0.173},
                   {4, "AT200 4 dB Step", 0.41},
                   {5, "AT200 8 dB Step", 0.722},
                   {6, "AT200 16 dB Step", 1.135},
                   {7, "AT200 8-4 dB Delta", 0.312},
                   {8, "AT200 16-8 dB Delta", 0.413}});
    expectRecords(instrument, 1205,
                  {{0, "Gain DAC Minimum", -0.182}, {1, "Gain DAC Maximum", -1.78}, {2, "Gain DAC Delta", -1.6}});
}

TEST(Multiplier, LeavesTheFirstAttenuatorsSmallStepsUncorrectedUpTo41Degrees)
{
    const auto termOf = [](int number, const char* record, double celsius) {
        Rig rig{"microwave"};
        // With every point but the sensor at 0 V, the measured part of the record is 0 and only
        // its temperature term is left.
        rig.host.rewriteReading = [=](const std::string& point, double) {
            return point == "RF: ALC_TC" ? celsius / 100 : 0.0;
        };
        return valueOf(rig.selftest(number), record);
    };
    EXPECT_EQ(termOf(1201, "AT100 2 dB Step", 41.0), 0.0);
    // 41.35 is 2.75 degrees above 38.6, a twentieth of 55, hence a twentieth of the coefficient.
    // The term is counted from 38.6 and not from 41, so it jumps as the limit is passed. The two
    // lines below use 33.1, which is 5.5 degrees under: minus a tenth of the coefficient, so the
    // sign turns round. They also show that the 4 dB step and the second attenuator are corrected
    // on the cold side too.
    EXPECT_NEAR(termOf(1201, "AT100 2 dB Step", 41.35), -0.037 / 20, 1e-12);
    EXPECT_NEAR(termOf(1201, "AT100 4 dB Step", 33.1), 0.0081, 1e-12);
    EXPECT_NEAR(termOf(1203, "AT200 2 dB Step", 33.1), -0.0173, 1e-12);
}

TEST(Multiplier, ReportsThePathRecords)
{
    // Here too a delta does not inherit the terms of its edges: those at 6.41 and 6.40 GHz differ
    // by 0.02, yet the delta between them has none.
    expectRecords(profile("microwave"), 1202,
                  {
                      {0, "Filter Edge 3.20 GHz", -0.536},
                      {1, "Input Detector @3.20GHz", 0.039},
                      {2, "Filter Edge 5.00 GHz", -0.691},
                      {3, "Filter 5-3.2 GHz Delta", -0.15},
                      {4, "Filter Edge 5.01 GHz", -1.77},
                      {5, "Input Detector @5.01GHz", 0.203},
                      {6, "Filter 5.01-5 GHz Delta", -1.07},
                      {7, "Filter Edge 6.40 GHz", -1.23},
                      {8, "Filter 6.4-5.01 GHz Delta", 0.53},
                      {9, "Filter Edge 6.41 GHz", -1.25},
                      {10, "Filter 6.41-6.4 GHz Delta"},
                      {11, "Filter Edge 8.00 GHz", -0.992},
                      {12, "Filter 8-6.41 GHz Delta", 0.252 + 0.022}, // its own term, and one carried from 6.41 GHz
                      {13, "Filter Edge 8.01 GHz", -0.987},
                      {14, "Input Detector @8.01GHz", 0.12},
                      {15, "Filter 8.01-8 GHz Delta"},
                      {16, "Filter Edge 10.0 GHz", -0.98},
                      {17, "Input Detector @10.0GHz", 0.08},
                      {18, "Filter 10-8.01 GHz Delta"},
                  });
    expectRecords(profile("microwave"), 1204,
                  {
                      {0, "Filter Edge 10.10 GHz", -2.097},
                      {1, "Filter 10.1-10 GHz Delta", -1.122},
                      {2, "Filter Edge 12.80 GHz", -2.763},
                      {3, "Filter 12.8-10.1 GHz Delta", -0.649},
                      {4, "Filter Edge 12.81 GHz", -2.68},
                      {5, "Filter 12.81-12.8 GHz Delta", 0.08},
                      {6, "Filter Edge 16.00 GHz", -5.052},
                      {7, "Filter 16-12.81 GHz Delta", -2.374},
                      {8, "Filter Edge 16.01 GHz", -4.984},
                      {9, "Filter 16.01-16 GHz Delta", 0.069},
                      {10, "Filter Mid 18.00 GHz", -4.59},
                      {11, "Filter 18-16.01 GHz Delta", 0.38},
                      {12, "Filter Edge 20.00 GHz", -4.627},
                      {13, "Filter 20-18 GHz Delta", -0.052},
                  });
}

TEST(Multiplier, TakesEachPathRecordAtTheFrequenciesThatItNames)
{
    Rig rig{"microwave"};
    // The sensor is held at 38.6 degrees to keep temperature terms out. The output detector reads
    // minus the frequency in GHz, and the remaining points, the input detector among them, read a
    // tenth of it.
    rig.host.rewriteReading = [&](const std::string& point, double) {
        const double ghz = rig.backplane.frequencyHz() / 1e9;
        return point == "RF: ALC_TC" ? 0.386 : point == "MW: MULT20_OUTP" ? -ghz : ghz / 10;
    };
    for (const int number : {1202, 1204}) {
        for (const sim::Record& record : rig.selftest(number).records) {
            const NamedFrequencies ghz{record.name};
            // A filter level is the output reading less the input reading: at 3.2 GHz that is -3.2
            // - 0.32 = -3.52, or -1.1 per GHz. An input record is the bare 0.1 per GHz. One
            // formula serves levels and deltas, because the second frequency of a level is 0; the
            // 5-3.2 GHz delta has to be -1.1 * 1.8 = -1.98.
            const double perGhz = record.name.starts_with("Input") ? 0.1 : -1.1;
            EXPECT_NEAR(record.value, perGhz * (ghz.first - ghz.second), 1e-9) << record.name;
        }
    }
}

TEST(ModulatorFilter, PutsItsLatchesBack)
{
    expectLatchesRestored(profile("microwave"), 1301, {"MW: MOD_FILTER"});
    for (const int number : {1302, 1303, 1304}) {
        expectLatchesRestored(profile("microwave"), number, kPathLatches);
    }
}

TEST(ModulatorFilter, CatchesBrokenParts)
{
    // Bit 0x40 of this latch switches the supplies on. Stuck at 0x41 they never go off, so an
    // (Off) record has to fail; stuck at 0x01 they never come on, so an (On) record has to.
    expectCaught(profile("microwave"), {
                                           {stuck("MW: MOD_FILTER", 0x41), 1301, "+12VSW (Off)"},
                                           {stuck("MW: MOD_FILTER", 0x01), 1301, "+9VSW (On)"},
                                           {stuck("MW: MOD_FILTER", 0x40), 1301, "SW_Fault @9GHz"},
                                           {forced("MW: MODF_3", 11.87), 1301, "VD3 Bias Current (mA)"},
                                           {stuck("MW: MOD_OUT_OPEN_H", 1), 1302, "Modulator Current, Low Pwr"},
                                           {forced("MW: MOD_CURRENT", 0.55), 1302, "Modulator Current, High Pwr"},
                                           {stuck("RF: RF_PULSE_MOD_MUX", 1), 1303, "Pulse Disabled"},
                                           {stuck("RF: RF_PULSE_MOD_MUX", 0), 1303, "Pulse Disabled"},
                                           {forced("MW: LOBx10", -0.4), 1304, "3.199GHz Delta H/LB Detectors"},
                                           {stuck("MW: MOD_FILTER", 0x42), 1304, "Filter Mid 4.00 GHz Mod Drv I"},
                                           {stuck("MW: MOD_FILTER", 0x41), 1304, "Filter Edge 5.01 GHz"},
                                           // 2 dB low, which the wider limits of the level there admit.
                                           {forcedAt(5e9, "MW: HIBx10", -0.6), 1304, "Filter 5.01-5 GHz Delta"},
                                           {forcedAt(16.5e9, "MW: MULT20_INP", 0.0), 1304, "Filter Mid 16.50 GHz"},
                                           {forcedAt(8e9, "MW: MULT20_OUTP", NAN), 1304, "Filter Edge 8.00 GHz"},
                                       });
}

TEST(ModulatorFilter, ReportsTheBiasRecords)
{
    std::vector<ExpectedRecord> records{
        {0, "MODF -15VF1", -0.067},
        {1, "+12VSW (Off)"},
        {2, "+12VSW (On)", 0.136},
        {3, "+9VSW (Off)"},
        {4, "+9VSW (On)"},
        {5, "VD1 Bias Voltage"},
        {6, "VD2 Bias Voltage", 0.127},
        {7, "VD3 Bias Voltage", 0.127},
        {8, "VD4 Bias Voltage", 0.127},
        {9, "VD1 Bias Current (mA)"},
        {10, "VD2 Bias Current (mA)"},
        {11, "VD3 Bias Current (mA)"},
        {12, "VD4 Bias Current (mA)"},
        {13, "SW_Fault @4GHz", -0.034},
        {14, "SW_Fault @6GHz", -0.034},
        {15, "SW_Fault @9GHz", -0.034},
        {16, "SW_Fault @16GHz", -0.034},
    };
    expectRecords(withOption("K1C"), 1301, records);
    // The record at 22 GHz exists only with the doubler, so it must be added after the K1C check
    // and before the other two.
    records.push_back({17, "SW_Fault @22GHz", -0.036});
    expectRecords(withOption("K1D"), 1301, records);
    expectRecords(withOption("K1E"), 1301, records);
}

TEST(ModulatorFilter, SwitchesItsSuppliesAndLeavesTheOtherBits)
{
    Rig rig{"microwave"};
    // Starting with every bit set makes each bit that the test clears visible in the values
    // written.
    rig.backplane.writeLatch("MW: MOD_FILTER", 0xFF);
    const CallLog& calls = rig.trace();
    rig.selftest(1301);
    // 183 is 255 less 0x48 and 247 is 255 less 0x08. So 0x40 is the supply switch, 0x08 is cleared
    // in both states, and the other six bits keep what they had. The closing write of 255 puts the
    // latch back.
    const std::string off = "setLatch(\"MW: MOD_FILTER\", 183)";
    const std::string on = "setLatch(\"MW: MOD_FILTER\", 247)";
    // The filter goes by the start of a call, so "delayMsec(3" lets through both the 350 ms after
    // the first switching off and the 300 ms after the second. Other delays are left out of the
    // comparison.
    EXPECT_THAT(calls.only({"setLatch", "delayMsec(3", "delayMsec(100"}),
                ElementsAre(off, "delayMsec(350)", on, "delayMsec(100)", off, "delayMsec(300)", on, "delayMsec(100)",
                            "setLatch(\"MW: MOD_FILTER\", 255)"));
}

TEST(ModulatorFilter, ReportsTheModulatorRecords)
{
    expectRecordsAfterSearches(profile("microwave"), 1302,
                               {{3, "Modulator Current, Low Pwr"},
                                {4, "Modulator Current, High Pwr", 0.013},
                                {5, "Modulator Current, Delta"}});
    expectRecordsAfterSearches(profile("microwave"), 1303, {{0, "Pulse Disabled"}});
}

TEST(ModulatorFilter, ScalesTheModulatorsTargetsForTheMultipliersError)
{
    Rig rig{"microwave"};
    // The first number is the output that the multiplier should reach, so it is 0.1 V off. At 0.31
    // per volt the factor is e to the 0.031, about 1.0315, which turns the targets of -0.02 V and
    // -1.2 V into the two voltages expected below.
    rig.backplane.forcePoint("MW: MULT20_OUTP", -2.171925 + 0.1);
    rig.selftest(1302);
    EXPECT_THAT(rig.host.log, HasSubstr("MW: HIBx10 is at -0.020630 V.\n")); // times e to the 0.031
    EXPECT_THAT(rig.host.log, HasSubstr("MW: HIBx10 is at -1.237783 V.\n"));
    EXPECT_THAT(rig.host.log, Not(HasSubstr("correction factor")));
}

TEST(ModulatorFilter, DoesNotLetTwoFailedSearchesCancel)
{
    Rig rig{"microwave"};
    showTemperature(rig, 38.6 + 55);
    // With the offset DAC stuck neither search can succeed, and each reports -999.
    rig.backplane.stickLatch("MW: ALC_MOD_OFFSET_DAC", 2048);
    sim::RunResult result = rig.selftest(1302);
    EXPECT_NEAR(valueOf(result, "Modulator Current, High Pwr"), -999 + 0.013, 1e-9);
    // Subtracting the two failures would give about 0, which looks like a measurement. The delta
    // therefore has to be exactly -999, without a temperature term, whereas the failed high power
    // record above still gets its 0.013.
    EXPECT_EQ(valueOf(result, "Modulator Current, Delta"), -999);

    // Without the multiplier the modulator is not tried at all.
    rig.backplane.forcePoint("MW: MULT20_OUTP", 0.0);
    // The first run did move the DAC, so its log must go before the check that the second run did
    // not.
    rig.host.log.clear();
    result = rig.selftest(1302);
    // The comparison is exact although the rig is still 55 degrees up: a modulator that was not
    // tried gets no temperature term either.
    EXPECT_THAT(result.records, testing::Each(testing::Field(&sim::Record::value, -999)));
    EXPECT_THAT(rig.host.log, Not(HasSubstr("Moving MW: ALC_MOD_OFFSET_DAC")));
}

TEST(ModulatorFilter, ReportsThePathRecords)
{
    for (const char* option : {"K1C", "K1D", "K1E"}) {
        expectRecordsAfterSearches(withOption(option), 1304,
                                   {
                                       {0, "3.199GHz Delta H/LB Detectors", -0.381},
                                       {1, "Filter Mid 4.00 GHz Mod Drv I", 0.017},
                                       {2, "Filter Edge 5.00 GHz", 0.151},
                                       {3, "Filter 5-4 GHz Delta", 0.071},
                                       {4, "Filter Edge 5.01 GHz", 0.225},
                                       {5, "Filter 5.01-5 GHz Delta", 0.073},
                                       {6, "Filter Mid 6.50 GHz", 0.23},
                                       {7, "Filter 5.01-6.5 GHz Delta"},
                                       {8, "Filter Edge 7.99 GHz", 0.209},
                                       {9, "Filter 7.99-6.5 GHz Delta", -0.021},
                                       {10, "Filter Edge 8.00 GHz", 0.213},
                                       {11, "Filter 8-7.99 GHz Delta"},
                                       {12, "Filter Mid 10.50 GHz", 0.197},
                                       {13, "Filter 8-10.5 GHz Delta"},
                                       {14, "Filter Edge 12.79 GHz", 0.161},
                                       {15, "Filter 12.79-10.5 GHz Delta", -0.036},
                                       {16, "Filter Edge 12.80 GHz", 0.209},
                                       {17, "Filter 12.8-12.79 GHz Delta", 0.047},
                                       {18, "Filter Mid 16.50 GHz", 0.137},
                                       {19, "Filter 12.8-16.5 GHz Delta", 0.074},
                                       {20, "Filter Edge 20.00 GHz", 0.094},
                                       {21, "Filter 20-16.5 GHz Delta", -0.043},
                                   });
    }
}

TEST(ModulatorFilter, OffsetsFourPathRecordsOnInstrumentsWithTheDoubler)
{
    const sim::RunResult plain = Rig{withOption("K1C")}.selftest(1304);
    // Keyed by record index. Looking up an index that is not listed inserts 0, so the same line
    // demands that the remaining records do not move. The 5.01-5 GHz delta, index 5, is one of
    // those, although its two edges shift by 0.202 and 0.141.
    std::map<int, double> offsets{{2, 0.141}, {3, 0.152}, {4, 0.202}, {8, 0.134}};
    for (const char* option : {"K1D", "K1E"}) {
        const sim::RunResult result = Rig{withOption(option)}.selftest(1304);
        for (const sim::Record& record : plain.records) {
            EXPECT_NEAR(valueOf(result, record.name) - record.value, offsets[record.index], 1e-9) << record.name;
        }
    }
}

TEST(Doubler, PutsItsLatchesBack)
{
    expectLatchesRestored(profile("microwave"), 1401, {"MW: FORTY_DOUBLER"});
    expectLatchesRestored(profile("microwave"), 1402, kPathLatches);
}

TEST(Doubler, CatchesBrokenParts)
{
    // A row names one record, so a latch value that has to fail two of them, like 0x08 here, takes
    // two rows.
    expectCaught(profile("microwave"),
                 {
                     {stuck("MW: FORTY_DOUBLER", 0x08), 1401, "+V906SW (Off)"},
                     {stuck("MW: FORTY_DOUBLER", 0x08), 1401, "Doubler Bias On"},
                     {stuck("MW: FORTY_DOUBLER", 0x40), 1401, "Doubler Bias Off"},
                     {forced("MW: DBL40_1", 8.75), 1401, "VDD5 Bias Current (mA)"},
                     {stuck("MW: FORTY_DOUBLER", 0x09), 1402, "Filter Edge 20.01GHz ModDrv I"},
                     {stuck("MW: FORTY_DOUBLER", 0x49), 1402, "Filter Edge 25.6 GHz"},
                     {forcedAt(10.005e9, "MW: HIBx10", -1.5), 1402, "Filter 20.01-10.005 GHz Delta"},
                 });
    // The -2.2VREF record exists only on the early board, and the 40 GHz edge has a different
    // index there, so both are tried on that profile as well.
    expectCaught(profile("microwave-early"), {{forced("MW: DBL40_1", 0.0), 1401, "-2.2VREF"},
                                              {forcedAt(40e9, "MW: HIBx10", -0.8), 1402, "Filter Edge 40.0 GHz"}});
}

TEST(Doubler, ReportsTheBiasRecordsOfItsBoard)
{
    expectRecords(profile("microwave-early"), 1401,
                  {
                      {0, "-6VREG", 0.02},
                      {1, "-2.2VREF"},
                      {2, "+V906SW (Off)"},
                      {3, "+V906SW (On)", 0.111},
                      {4, "VDD1 Bias Voltage", 0.101},
                      {5, "VDD2 Bias Voltage", 0.101},
                      {6, "VDD3 Bias Voltage", 0.101},
                      {7, "VDD4 Bias Voltage", 0.101},
                      {8, "VDD1 Bias Current (mA)", 5.8},
                      {9, "VDD2 Bias Current (mA)", 6.0},
                      {10, "VDD3 Bias Current (mA)", 5.8},
                      {11, "VDD4 Bias Current (mA)", 5.7},
                      {12, "Doubler Bias Off", 0.336},
                      {13, "Doubler Bias On", 0.363},
                  });
    // An index stays with its record and does not give its place: 14 comes straight after 7. This
    // board lacks record 1, adds VDD5 as 14 and 15, and reports "Doubler Bias Off" as 16 where the
    // early board has 12.
    expectRecords(profile("microwave"), 1401,
                  {
                      {0, "-6VREG", 0.02},
                      {2, "+V906SW (Off)"},
                      {3, "+V906SW (On)", 0.111},
                      {4, "VDD1 Bias Voltage", 0.101},
                      {5, "VDD2 Bias Voltage", 0.101},
                      {6, "VDD3 Bias Voltage", 0.101},
                      {7, "VDD4 Bias Voltage", 0.101},
                      {14, "VDD5 Bias Voltage", 0.101},
                      {8, "VDD1 Bias Current (mA)", 4.0},
                      {9, "VDD2 Bias Current (mA)", 4.5},
                      {10, "VDD3 Bias Current (mA)", 5.2},
                      {11, "VDD4 Bias Current (mA)", 4.0},
                      {15, "VDD5 Bias Current (mA)", 2.1},
                      {16, "Doubler Bias Off"},
                      {13, "Doubler Bias On", 0.363},
                  });

    sim::Profile negativeRevision = profile("microwave");
    // A negative revision gets a third set: without record 1, as on the later board, but also
    // without VDD5 and with "Doubler Bias Off" as 12, as on the early one.
    negativeRevision.boards.at("MW").revision = -1;
    EXPECT_THAT(indicesOf(Rig{negativeRevision}.selftest(1401)),
                ElementsAre(0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13));
}

TEST(Doubler, ReportsThePathRecordsOfItsBoard)
{
    // Four of the names keep their wording but change their index with the board: 1, 16 and 17 on
    // the early one become 18, 19 and 20 on the other. The temperature terms differ as well, down
    // to none for the 40 GHz edge.
    for (const bool early : {true, false}) {
        expectRecordsAfterSearches(profile(early ? "microwave-early" : "microwave"), 1402,
                                   {
                                       {0, "Filter Edge 20.01GHz ModDrv I", 0.03},
                                       {early ? 1 : 18, "Filter 20.01-10.005 GHz Delta", early ? -0.16 : -0.24},
                                       {2, "Filter Mid 23.0 GHz", 0.1},
                                       {3, "Filter 20.01-23 GHz Delta"},
                                       {4, "Filter Edge 25.59 GHz", early ? 0.29 : 0.22},
                                       {5, "Filter 25.59-23 GHz Delta", early ? 0.29 : 0.13},
                                       {6, "Filter Edge 25.6 GHz", early ? 0.39 : 0.324},
                                       {7, "Filter 25.6-25.59 GHz Delta", 0.099},
                                       {8, "Filter Mid 29.0 GHz", early ? 0.215 : 0.185},
                                       {9, "Filter 25.6-29 GHz Delta", 0.149},
                                       {10, "Filter Edge 31.99 GHz", early ? 0.074 : 0.04},
                                       {11, "Filter 31.99-29 GHz Delta", -0.178},
                                       {12, "Filter Edge 32.0 GHz", early ? 0.22 : 0.132},
                                       {13, "Filter 32-31.99 GHz Delta", early ? 0.139 : 0.114},
                                       {14, "Filter Mid 36.0 GHz", early ? 0.106 : 0.07},
                                       {15, "Filter 32-36 GHz Delta", early ? 0.082 : 0.033},
                                       {early ? 16 : 19, "Filter Edge 40.0 GHz", early ? 0.03 : 0.0},
                                       {early ? 17 : 20, "Filter 40-36 GHz Delta", early ? -0.11 : -0.043},
                                   });
    }
}

TEST(Doubler, KeepsTheMultipliersSettingsWhenItBypassesTheDoubler)
{
    Rig rig{"microwave"};
    rig.setFlag("InteractiveDebug", "MEDIUM");
    rig.panel.answers = {"Cont", "Repeat Cond"};
    const CallLog& calls = rig.trace();
    std::map<double, double> outputByHz;
    // Only listens: the readings pass through unchanged, and the map keeps the last one of the
    // output detector at each frequency.
    rig.host.rewriteReading = [&](const std::string& point, double volts) {
        if (point == "MW: MULT20_OUTP") {
            outputByHz[rig.backplane.frequencyHz()] = volts;
        }
        return volts;
    };
    rig.selftest(1402);
    // This also guards the next line: a frequency that was never read would come out of the map as
    // 0, and two zeros would be equal.
    EXPECT_NEAR(outputByHz[20.01e9], -2.374425, 0.01);
    // 10.005 GHz is half of 20.01 GHz, the multiplier's output before doubling. Exact equality is
    // meant: a new search could settle on another setting and so on another reading.
    EXPECT_EQ(outputByHz[10.005e9], outputByHz[20.01e9]);
    EXPECT_EQ(calls.count("setOutputFrequency(10005000000)"), 1) << "the repeat set it up again";
}

TEST(FilterSweep, TakesEachDeltaInTheOrderOfItsName)
{
    struct Case {
        const char* option;
        int number;
        double referenceGhz;
        double referenceVolts;
    };
    // 1304 runs on K1C, because with the doubler some of its levels are offset while the delta
    // between them is not. 1402 needs an option that has the doubler. The voltages are the levels
    // that the searches settle on at the reference frequency.
    for (const Case& test : {Case{"K1C", 1304, 4.0, -0.8}, Case{"K1E", 1402, 20.01, -1.0}}) {
        Rig rig{withOption(test.option)};
        showTemperature(rig);
        // Away from the searches, the level detector reads minus the frequency in GHz.
        rig.host.rewriteReading = [&](const std::string& point, double volts) {
            const double ghz = rig.backplane.frequencyHz() / 1e9;
            // The margin of 0.1 GHz leaves the reference and the frequencies below it to the
            // simulation, since a search needs a level that follows its settings.
            return point == "MW: HIBx10" && ghz > test.referenceGhz + 0.1 ? -ghz : volts;
        };
        const sim::RunResult result = rig.selftest(test.number);

        // The reference is entered by hand because its record holds the modulator's drive and not
        // the level. The first two records are skipped below, as neither follows the made-up
        // level.
        std::map<double, double> levels{{test.referenceGhz, test.referenceVolts}};
        for (const sim::Record& record : std::span{result.records}.subspan(2)) {
            const NamedFrequencies ghz{record.name};
            if (ghz.second == 0.0) {
                // The correction for an error of one attenuator step is 4 %.
                EXPECT_NEAR(record.value / -ghz.first, 1.0, 0.045) << record.name;
                levels[ghz.first] = record.value;
            } else {
                // The order in the name decides the sign: "5.01-6.5 GHz" has to be -5.01 + 6.5 =
                // +1.49. at() throws if a delta comes before the level that it refers to.
                EXPECT_NEAR(record.value, levels.at(ghz.first) - levels.at(ghz.second), 0.02) << record.name;
            }
        }
    }
}

TEST(FilterSweep, MakesDoWithAWeakMultiplierDownTo45Percent)
{
    // The output in volts that the multiplier should reach at 23 GHz.
    constexpr double kTarget = -2.598756;
    const auto levelWith = [](double outputVolts, bool givesUp) {
        Rig rig{"microwave"};
        showTemperature(rig);
        rig.host.rewriteReading = [&](const std::string& point, double volts) {
            // Only 23 GHz is weak. The reference at 20.01 GHz has to be sound, or the later levels
            // would have nothing to build on.
            if (rig.backplane.frequencyHz() != 23e9) {
                return volts;
            }
            return point == "MW: MULT20_OUTP" ? outputVolts : point == "MW: HIBx10" ? -0.7 : volts;
        };
        const double level = valueOf(rig.selftest(1402), "Filter Mid 23.0 GHz");
        EXPECT_EQ(rig.host.log.find("Setting MW: MULT20_GAIN_DAC at 0") != std::string::npos, givesUp);
        return level;
    };
    // At 46 % the output is 0.54 * 2.598756 = 1.403 V short. At 0.29 per volt the level is scaled
    // by e to the 0.407, about 1.50, which makes -0.7 V into about -1.05 V. At 44 % the multiplier
    // is given up and the level is 0, not -999.
    EXPECT_NEAR(levelWith(0.46 * kTarget, false), -0.7 * std::exp(0.29 * 0.54 * -kTarget), 1e-9);
    EXPECT_NEAR(levelWith(0.44 * kTarget, true), 0.0, 1e-9);
}

TEST(FilterSweep, DoesNotTakeAReadingThatIsNoNumberForEnough)
{
    Rig rig{"microwave"};
    rig.host.rewriteReading = [&](const std::string& point, double volts) {
        const bool searchEnded = rig.host.log.find("at Maximum Value") != std::string::npos;
        // -2.0 V falls short of the -2.374425 V wanted at 20.01 GHz, so the search runs to the end
        // of its range and logs its maximum. Only the reading after that is NAN. It compares false
        // with a lower bound, so a plain check for too little output would accept it.
        return point != "MW: MULT20_OUTP" ? volts : searchEnded ? NAN : -2.0;
    };
    EXPECT_EQ(valueOf(rig.selftest(1402), "Filter Edge 20.01GHz ModDrv I"), -999);
}

TEST(FilterSweep, GivesUpOnAMultiplierThatIsTooStrongAtItsLowestSetting)
{
    Rig rig{"microwave"};
    rig.host.rewriteReading = [](const std::string& point, double volts) {
        // The extra volt is there at every setting, so turning the attenuator cannot bring the
        // input down to its target.
        return point == "MW: MULT20_INP" ? volts + 1.0 : volts;
    };
    EXPECT_EQ(valueOf(rig.selftest(1402), "Filter Edge 20.01GHz ModDrv I"), -999);
    EXPECT_THAT(rig.host.log, HasSubstr("Iteration failed....\n Setting MW: MULT20_ATTEN1 at 0 and returning -999"));
}

TEST(FilterSweep, UsesTheReferenceOfThePassBeforeWhenTheMultiplierFailsThere)
{
    for (const auto& [number, referenceHz] : {std::pair{1304, 4e9}, std::pair{1402, 20.01e9}}) {
        Rig rig{"microwave"};
        rig.setFlag("InteractiveDebug", "MEDIUM");
        rig.panel.answers = {"Cont", "Repeat Test"};
        rig.host.rewriteReading = [&, hz = referenceHz](const std::string& point, double volts) {
            // The answers are used up once "Repeat Test" has been given, so the first pass is
            // sound and stores its reference level. From then on the input detector is dead, but
            // only at the reference frequency.
            const bool dead = rig.panel.answers.empty() && rig.backplane.frequencyHz() == hz;
            return dead && point == "MW: MULT20_INP" ? 0.0 : volts;
        };
        const sim::RunResult result = rig.selftest(number);
        EXPECT_EQ(valueOf(result, number == 1304 ? "Filter Mid 4.00 GHz Mod Drv I" : "Filter Edge 20.01GHz ModDrv I"),
                  -999);
        // The reference record itself has failed, yet the later levels still pass, because they
        // are taken against the level stored in the first pass. The first two records are left
        // out: they include the failed one and, in 1402, the delta that depends on it.
        for (const sim::Record& record : std::span{result.records}.subspan(2)) {
            EXPECT_TRUE(record.passed()) << record.name;
        }
    }
}

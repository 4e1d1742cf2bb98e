/*
 * Runs the sweeps that step a DAC, a frequency or a power level and record a test point or the
 * power meter at every accepted step. A sweep first checks that its points fit, then sets the
 * hardware, measures, stores each result under the index of its input and can log a table. The
 * fixture supplies the DAC, the test point and a meter on channel A, all bound to one scripted
 * host, so what a sweep sets can be fed back as what it reads.
 */
#include "framework/measure/MeasurementUtils.h"

#include "tests/support/ScriptedHost.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Sweep = MeasurementUtils;
using Values = std::vector<double>;

namespace {

class Sweeps : public testing::Test {
protected:
    Sweeps()
    {
        // The meter reports its sensor range from this reply, and the source gives 6 GHz as its
        // highest frequency, which is why 7e9 is skipped in the sweeps below.
        host.meter.replies["SENSE1:POW:AC:RANG?"] = {"+0\n"};
        host.source.replies["FREQ:CENT? MAX"] = {"6E9\n"};
    }

    /// A settled measurement reads twice.
    void meterReads(std::initializer_list<const char*> readings)
    {
        for (const char* reading : readings) {
            host.meter.replies["FETC1?"].insert(host.meter.replies["FETC1?"].end(), 2, reading);
        }
    }

    ScriptedHost host;
    // The objects below are built from this pointer, so host and fi have to be declared before
    // them.
    FirmwareInterface* fi = host.fi();
    Dac_Setting dac{fi, "DAC", 0, 0, 255, 1};
    Abus_Meas abus{fi, "POINT", 0, 0, Averages{1}, PeriodUsec{20}};
    PowerMeter_Meas meter{fi, "meter", 0, CHANNEL_A};
};

} // namespace

TEST_F(Sweeps, StepADac)
{
    const std::vector<int> codes{1, 2};
    Values measured(2);
    // The reading follows the code, so a result shows which code was set when it was taken: code 1
    // gives 1/3 and code 2 gives 2/3.
    host.points["POINT"] = [&] { return host.latches["DAC"] / 3.0; };
    Sweep::measureAbusAtDacSettings(fi, dac, abus, codes, measured, 2e9, true);
    // Voltages are stored rounded to six decimals; the powers further down are rounded to three,
    // so -2.0006 becomes -2.001.
    EXPECT_THAT(measured, ElementsAre(0.333333, 0.666667));
    // The two codes together account for 2000 ms of waiting on the scripted clock.
    EXPECT_EQ(host.clockMsec, 2000);
    EXPECT_THAT(host.log, HasSubstr("Frequency (MHz);   2000\n\nArray Element; DAC SETTING; ABUS VOLTAGE"));

    meterReads({"1.2344", "-2.0006"});
    Sweep::measurePowerAtDacSettings(fi, dac, meter, codes, measured, 3e9, true);
    EXPECT_THAT(measured, ElementsAre(1.234, -2.001));
    // The 3 GHz passed to the power sweep go to the meter as its correction frequency, while the
    // source stays at 2 GHz.
    EXPECT_EQ(host.frequencyHz, 2e9);
    EXPECT_EQ(host.meter.sent.front(), "SENSE1:FREQ 3000000000.000000Hz");
}

TEST_F(Sweeps, SkipFrequenciesAndStillPairEachWithItsOwnReading)
{
    // The marker -1.0 shows which entries the sweep leaves untouched: the repeated 1e8 and the 7e9
    // above the source's limit.
    Values measured(4, -1.0);
    host.points["POINT"] = [&] { return host.powerDbm; };
    // The test point returns the power level in force, so the results -3.0 and -12.5 are the
    // levels used at 1e8 and 4e9.
    Sweep::measureAbusAtFrequencies(fi, Sweep::kMidVernier, "F", Values{1e8, 1e8, 7e9, 4e9}, measured, "V", abus, false,
                                    30, true);
    EXPECT_THAT(measured, ElementsAre(-3.0, -1.0, -1.0, -12.5));
    EXPECT_EQ(host.rfOutput, 1);
    EXPECT_EQ(host.calls.count(R"(setLatch("RF: ATTEN")"), 2);
    // Table rows are numbered without gaps: 4e9 is input 3 but row 1, and it still stands beside
    // its own reading.
    EXPECT_THAT(host.log, testing::EndsWith("Element   1;    +4.000000e+09 ; -12.5000\n"));
}

TEST_F(Sweeps, SetTheAttenuatorAfterTheLevelWhenAskedTo)
{
    Values measured(1);
    Sweep::measureAbusAtFrequencies(fi, -2.5, "F", Values{1e9}, measured, "V", abus, true, 30, false);
    // The order matters here: frequency, output on, level, and the attenuator last.
    EXPECT_THAT(host.calls.only({"set"}), ElementsAre(testing::StartsWith("setOutputFrequency"), "setRfOutput(1)",
                                                      "setOutputPower(-2.5)", R"(setLatch("RF: ATTEN", 57))"));
    EXPECT_EQ(host.log, "\nPower = -2.50000 dBm + 30 dB Attenuation\n");
}

TEST_F(Sweeps, LogThePowerErrorOverFrequency)
{
    Values measured(2);
    meterReads({"5.25"});
    // 7e9 comes first and is skipped, so its result stays 0.0. The table holds the measured minus
    // the requested level, 5.25 - 5.0 = 0.25, in row 0.
    Sweep::measurePowerAtFrequencies(fi, 5.0, "F", Values{7e9, 1e9}, measured, meter, false, 0, true, true);
    EXPECT_THAT(measured, ElementsAre(0.0, 5.25));
    EXPECT_EQ(host.rfOutput, 0); // only the first point switches it on
    EXPECT_EQ(host.calls.count("setLatch"), 0);
    EXPECT_THAT(host.log, HasSubstr("POWER ERROR (dB); \nElement   0;    +1.000000e+09 ; +0.250000\n"));
}

TEST_F(Sweeps, StepTheLevel)
{
    Values measured(4);
    meterReads({"-10.1", "-7", "-4", "-0.5"});
    // Steps of 3 from -10 reach -10, -7, -4 and -1; the next would be 2, beyond the stop level of
    // 0, so four results are enough.
    Sweep::measurePowerOverPowerRange(fi, 2e9, -10, 0, 3, measured, true, 6e9, meter, true);
    EXPECT_THAT(host.calls.only({"setOutputPower"}),
                ElementsAre("setOutputPower(10)", "setOutputPower(-10)", "setOutputPower(-7)", "setOutputPower(-4)",
                            "setOutputPower(-1)"));
    EXPECT_THAT(measured, ElementsAre(-10.1, -7, -4, -0.5));
    EXPECT_EQ(host.latches["RF: ATTEN"], 255U);
    // The last row pairs the requested -1 with its error: -0.5 - (-1) = 0.5.
    EXPECT_THAT(host.log, HasSubstr("-1.00000 ; +0.500000\n"));
}

TEST_F(Sweeps, RefuseWhatDoesNotFit)
{
    Values one(1);
    // Room for 5000 results shows that 4097 codes, 501 frequencies and 102 levels are refused for
    // their number and not for lack of space.
    Values many(5000);
    Sweep::measureAbusAtDacSettings(fi, dac, abus, std::vector<int>(4097), many, 1e9, true);
    Sweep::measurePowerAtDacSettings(fi, dac, meter, std::vector<int>(2), one, 1e9, true);
    Sweep::measureAbusAtFrequencies(fi, 0, "F", Values(2), one, "V", abus, false, 0, true);
    Sweep::measurePowerAtFrequencies(fi, 0, "F", Values(2), one, meter, false, 0, false, true);
    Sweep::measurePowerAtFrequencies(fi, 0, "F", Values(501), many, meter, false, 0, false, true);
    Sweep::measurePowerOverPowerRange(fi, 1e9, 0, 101, 1, many, false, 6e9, meter, true);
    // A step of 0 would never get from 0 to 1, so it must be refused before a loop starts.
    Sweep::measurePowerOverPowerRange(fi, 1e9, 0, 1, 0, many, false, 6e9, meter, true);
    Sweep::measurePowerOverPowerRange(fi, 7e9, 0, 1, 1, many, false, 6e9, meter, true);

    // Refusal has to come before the first latch, output or meter command, so that a rejected
    // sweep leaves the hardware as it was.
    EXPECT_THAT(host.calls.only({"setLatch", "setOutput", "writeRemote"}), IsEmpty());
    for (const char* reason : {"4097 points", "2 points", "measuredVoltage[] array is not large enough",
                               "measuredPower[] array is not large enough to store all test frequencies.", "501 points",
                               "102 points", "all test amplitudes.", "within the frequency range of the DUT."}) {
        EXPECT_THAT(host.log, HasSubstr(reason));
    }
}

TEST_F(Sweeps, CompareTheSensorsRanges)
{
    meterReads({"-9.5", "-9.75"});
    // The two settled readings differ by -9.5 - (-9.75) = 0.25 dB, and the sensor is handed back
    // to automatic ranging afterwards.
    EXPECT_EQ(Sweep::measureSensorPathErrorHighToLow(fi, 1e9, meter), 0.25);
    EXPECT_EQ(host.meter.sent.front(), "SENSE1:POW:AC:RANGE 1");
    EXPECT_EQ(host.meter.sent.back(), "SENSE1:POW:AC:RANGE:AUTO ON");
}

/*
 * Exercises the power meter measurement: its setup commands, settling loop, sensor range handling,
 * zeroing, calibration and time-outs. The scripted meter answers queries from its reply lists and
 * records the commands and transfers, so both the returned power and the exact remote traffic can
 * be checked. A measurement takes a first reading, may select or check the sensor range, and then
 * reads until two successive values agree. Several settings live in the object, and copies are
 * used to see which of them carry over.
 */
#include "framework/remote/PowerMeter_Meas.h"
#include "tests/support/ScriptedHost.h"

#include <gmock/gmock.h>

#include <algorithm>

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

namespace {

class PowerMeter : public testing::Test {
protected:
    PowerMeter()
    {
        host.meter.replies["*OPC?"] = {"1\n"};
        // The range query is answered with 1, the same number that is sent for RANGE_UPPER.
        host.meter.replies["SENSE2:POW:AC:RANG?"] = {"+1\n"};
    }

    void reads(std::deque<std::string> readings) { host.meter.replies["FETC2?"] = std::move(readings); }
    auto timesSent(const char* command) { return std::count(sent.begin(), sent.end(), command); }

    ScriptedHost host;
    // Refers into host, so host has to be declared first. The meter works on channel B, which
    // appears as 2 in its commands.
    std::vector<std::string>& sent = host.meter.sent;
    PowerMeter_Meas meter{host.fi(), "meter", -99.0, CHANNEL_B};
};

} // namespace

TEST_F(PowerMeter, ConnectsAndSendsItsSettings)
{
    // Built on its default channel, this one sends commands numbered 1, so the two meters can be
    // told apart in the shared list.
    PowerMeter_Meas other{host.fi(),
                          "meter",
                          0.0,
                          {.triggerMode = TRIGGER_CONTINUOUS_OFF,
                           .readingsPerSecond = RPS_40,
                           .averages = AVERAGES_16,
                           .sensorRange = RANGE_UPPER,
                           .measDelayMsec = 400}};
    EXPECT_TRUE(other.makeConnect());
    other.setupMeas();
    meter.setupMeas();
    meter.setTriggerMode(TRIGGER_IMMEDIATE);
    meter.setTriggerMode(TRIGGER_DELAY_AUTO);
    meter.setFrequency(1.5e9);
    EXPECT_THAT(sent,
                testing::ElementsAreArray({"*IDN?\n", "INIT1:CONT OFF", "SENSE1:SPEED 40", "SENSE1:AVER:COUNT 16",
                                           "SENSE1:POW:AC:RANGE 1", "INIT2:CONT ON", "SENSE2:SPEED 20",
                                           "SENSE2:AVER:COUNT:AUTO ON", "SENSE2:POW:AC:RANGE:AUTO ON", "TRIG2:IMM",
                                           "TRIG2:DELAY:AUTO ON", "SENSE2:FREQ 1500000000.000000Hz"}));
    EXPECT_EQ(host.log, "");

    // The 400 ms given at construction passed without a message; one millisecond less draws the
    // warning.
    other.setMeasDelayMsec(399);
    EXPECT_THAT(host.log, HasSubstr("less than KRV settling time"));
}

TEST_F(PowerMeter, ReportsWhatItCouldNotSet)
{
    // At this speed averaging is not allowed, so the next request has to fail without sending a
    // command.
    meter.setReadingsPerSecond(RPS_200);
    sent.clear();
    EXPECT_FALSE(meter.setNumberOfAverages(AVERAGES_16));
    // These numbers lie outside the handled modes and ranges and must be turned down before
    // something is sent.
    EXPECT_FALSE(meter.setTriggerMode(TriggerMode{4}));
    EXPECT_FALSE(meter.setJseriesSensorRange(JseriesSensorRange{3}));
    EXPECT_THAT(sent, IsEmpty());
    EXPECT_THAT(host.log, HasSubstr("Averaging may not be set when speed is 200 readings per second."));

    host.meter.reachable = false;
    EXPECT_FALSE(meter.makeConnect());
    EXPECT_FALSE(meter.setFrequency(1e9));
    EXPECT_THAT(host.log, HasSubstr("Connection to power meter could not be established."));
    EXPECT_THAT(host.log,
                HasSubstr("PowerMeter_Meas::setFrequency\nDetails: \nPower meter frequency could not be set."));
}

TEST_F(PowerMeter, AReadingThatFailsIsNeverZeroDbm)
{
    // The last reply is the number that SCPI instruments send for "not a number"; it parses as a
    // valid double, so it has to be recognised separately. A failed reading gives -100 from
    // readPower and -1000 from makeMeas, both far from a believable 0 dBm.
    for (const char* reply : {"", "ERROR\n", "nan\n", "+9.91E+37\n"}) {
        reads({reply});
        EXPECT_EQ(meter.readPower(), -100.0) << reply;
        EXPECT_EQ(meter.makeMeas(), -1000.0) << reply;
    }
    reads({"-3.5E+000\n"});
    EXPECT_EQ(meter.readPower(), -3.5);
    // A good reply is still waiting, but without a started measurement it must not be used.
    host.meter.refused = {"INIT"};
    EXPECT_EQ(meter.readPower(), -100.0);
}

TEST_F(PowerMeter, ReadsUntilTwoReadingsAgreeButNotForEver)
{
    reads({"1.0", "2.0", "2.5", "2.505", "9"});
    // The step from 2.0 to 2.5 is too large, while 2.5 to 2.505 counts as settled. The 0.5
    // argument is then subtracted, 2.505 - 0.5 = 2.005, and the 9 is not read. Four readings have
    // three waits of 50 ms between them.
    EXPECT_DOUBLE_EQ(meter.makeMeas(1e9, 0.5), 2.005);
    EXPECT_EQ(host.clockMsec, 3 * 50);
    EXPECT_THAT(host.log, Not(HasSubstr("Unsettled")));

    std::deque<std::string> climbing;
    for (int dbm = 0; dbm < 30; ++dbm) {
        climbing.push_back(std::to_string(dbm));
    }
    reads(climbing);
    // The readings rise by 1 dB and never agree, so the loop gives up at its 21st reading, which
    // is 20, and returns it with a warning in the log.
    EXPECT_EQ(meter.makeMeas(1e9, AVERAGES_2), 20.0);
    EXPECT_THAT(sent, Contains("SENSE2:AVER:COUNT 2"));
    EXPECT_THAT(host.log, HasSubstr("Power Meter Unsettled."));
}

TEST_F(PowerMeter, MeasuresLowerWithTheRangeCheckWhichACopyAlwaysMakes)
{
    reads({"-35"});
    meter.skipRangeCheck = true;
    // The copy goes back to making the range check and accepts -35 dBm. The original skips the
    // check, treats the same reading as insufficient power, prompts the operator and returns
    // -1000.
    EXPECT_EQ(PowerMeter_Meas{meter}.makeMeas(), -35.0);
    EXPECT_THAT(host.prompts, IsEmpty());
    EXPECT_EQ(meter.makeMeas(), -1000.0);
    EXPECT_EQ(host.prompts.at(0).message, "Insufficient power for the power sensor to measure.");
}

TEST_F(PowerMeter, PicksTheRangeWhenAskedTo)
{
    meter.skipRangeCheck = true;
    meter.setRangeChangeFlag(true);
    reads({"-10.0"});
    meter.makeMeas();
    // One reading picks the range, and two more are taken in the new range to show that the value
    // has settled.
    EXPECT_THAT(sent, ElementsAre("INIT2", "FETC2?", "SENSE2:POW:AC:RANGE 0", "INIT2", "FETC2?", "INIT2", "FETC2?"));
    meter.makeMeas();
    // The range is already the lower one, so it is not sent again; -10.0 belongs to the lower
    // range and -9.5 to the upper.
    EXPECT_EQ(timesSent("SENSE2:POW:AC:RANGE 0"), 1);
    reads({"-9.5"});
    meter.makeMeas();
    EXPECT_EQ(meter.getJseriesSensorRange(), RANGE_UPPER);
}

TEST_F(PowerMeter, ZeroesTheSensorWhenItsRangesDisagreeAtTheSwitchPoint)
{
    // The first reading decides whether the ranges are compared: -9.5 is near the switch point,
    // -8.6 and -10.9 are not. A difference of 0.03 dB passes, while 0.05 dB causes a zeroing
    // followed by a second comparison.
    const struct {
        const char* first;
        const char* upper;
        int comparisons;
        int zeroes;
    } cases[] = {{"-9.5", "-9.47", 1, 0}, {"-9.5", "-9.55", 2, 1}, {"-8.6", "-9.55", 0, 0}, {"-10.9", "-9.55", 0, 0}};
    for (const auto& row : cases) {
        // A new copy for each row, because a meter that remembers the last range checked would
        // skip the comparison.
        PowerMeter_Meas fresh{meter};
        sent.clear();
        reads({row.first, "-9.5", row.upper, "-9.5"});
        fresh.makeMeas();
        fresh.makeMeas(); // in the same range, so not checked again
        EXPECT_EQ(timesSent("SENSE2:POWER:AC:RANGE:AUTO 1"), row.comparisons) << row.first << row.upper;
        EXPECT_EQ(timesSent("CAL2:ZERO:AUTO ONCE"), row.zeroes) << row.first << row.upper;
        EXPECT_EQ(fresh.getResolution(), RESOLUTION_3);
    }
}

TEST_F(PowerMeter, ZeroesBehindTheAttenuatorAndPutsItBack)
{
    host.boards = {"MW"};
    host.latches["MW: ATTEN"] = 3;
    EXPECT_TRUE(meter.zeroMeter());
    EXPECT_TRUE(meter.calMeter());
    EXPECT_THAT(sent, ElementsAre("*CLS", "CAL2:ZERO:AUTO ONCE", "*OPC?", "*CLS", "CAL2:AUTO ONCE", "*OPC?"));
    // The attenuator goes to 31 for zeroing and returns to its previous 3 after the 25 s wait.
    // Calibration waits 10 s and leaves the attenuator alone.
    EXPECT_THAT(host.calls.only({"setLatch", "delayMsec(25", "delayMsec(10000"}),
                ElementsAre(R"(setLatch("MW: ATTEN", 31))", "delayMsec(25000)", R"(setLatch("MW: ATTEN", 3))",
                            "delayMsec(10000)"));
}

TEST_F(PowerMeter, ZeroAndCalibrationNeedTheirCommandSentAndTheReply)
{
    // The *OPC? reply would still say 1, so success must also depend on the command having been
    // sent.
    host.meter.refused = {"CAL"};
    EXPECT_FALSE(meter.zeroMeter());
    EXPECT_FALSE(meter.calMeter());

    host.meter.refused = {};
    host.meter.replies.clear();
    // A read that returns no characters or a negative count must not pass for a completed
    // operation.
    for (const int count : {0, -1}) {
        host.meter.countWithoutReply = count;
        EXPECT_FALSE(meter.zeroMeter());
        EXPECT_FALSE(meter.calMeter());
    }
}

TEST_F(PowerMeter, TellsTheSensorFamiliesApart)
{
    host.meter.replies["SERV:SENS2:TYPE?"] = {"J100\n", "H100\n", "W7701\n"};
    // The W-series test asks without a channel number, unlike the J-series test, so it draws on
    // its own list of replies.
    host.meter.replies["SERV:SENS:TYPE?"] = {"W7701\n", "J100\n"};
    EXPECT_TRUE(meter.JseriesSensorType());
    EXPECT_TRUE(meter.JseriesSensorType());
    EXPECT_FALSE(meter.JseriesSensorType());
    EXPECT_TRUE(meter.WseriesSensorType());
    EXPECT_FALSE(meter.WseriesSensorType());
}

TEST_F(PowerMeter, GivesEachTransferItsOwnTimeOut)
{
    reads({"-3"});
    meter.setTimeoutSeconds(7.0);
    meter.makeMeas(1e9);
    // Setting the frequency keeps its own 5 s, while the other transfers follow the 7 s just set.
    // The range query sits between the two readings because this meter makes the range check.
    // Taking the list out empties it for the second half.
    EXPECT_THAT(std::exchange(host.meter.transfers, {}),
                ElementsAre("5000 ms: SENSE2:FREQ 1000000000.000000Hz", "7000 ms: INIT2", "7000 ms: FETC2?",
                            "7000 ms: read 100", "7000 ms: SENSE2:POW:AC:RANG?", "7000 ms: read 100", "7000 ms: INIT2",
                            "7000 ms: FETC2?", "7000 ms: read 100"));

    meter.setChannel(CHANNEL_A);
    meter.calMeter();
    meter.zeroMeter();
    host.meter.replies["SERV:SENS1:TYPE?"] = {"J100\n"};
    meter.JseriesSensorType();
    // Calibration sends with the 7 s that were set, zeroing with 10 s, and both wait up to 30 s
    // for the reply; the sensor type query uses 2 s.
    EXPECT_THAT(host.meter.transfers,
                ElementsAre("7000 ms: *CLS", "7000 ms: CAL1:AUTO ONCE", "7000 ms: *OPC?", "30000 ms: read 100",
                            "10000 ms: *CLS", "10000 ms: CAL1:ZERO:AUTO ONCE", "10000 ms: *OPC?", "30000 ms: read 100",
                            "2000 ms: SERV:SENS1:TYPE?", "2000 ms: read 100"));
}

TEST_F(PowerMeter, ACopySettlesWithTheToleranceAndDelaysThatWereSet)
{
    meter.setSettlingTolerance(0.5);
    meter.setSettlingDelay(20.9);
    meter.setMeasDelayMsec(3);
    // From 2.0 to 2.5 is exactly the tolerance of 0.5 and counts as settled, so the 9 is not read.
    reads({"1.0", "2.0", "2.5", "9"});
    EXPECT_EQ(PowerMeter_Meas{meter}.makeMeas(), 2.5);
    // The measurement delay of 3 ms precedes each of the three readings, and the settling delay
    // lies between them, cut from 20.9 to 20 ms.
    EXPECT_THAT(host.calls.only({"delayMsec"}),
                ElementsAre("delayMsec(3)", "delayMsec(20)", "delayMsec(3)", "delayMsec(20)", "delayMsec(3)"));
}

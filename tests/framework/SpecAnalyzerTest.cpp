#include "framework/remote/SpecAnalyzer_Meas.h"
#include "tests/support/ScriptedHost.h"

#include <gmock/gmock.h>

#include <cmath>

using testing::Contains;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

namespace {

class SpecAnalyzer : public testing::Test {
protected:
    SpecAnalyzer()
    {
        replies["*OPC?"] = {"+1\n"};
        replies["SYST:ERR?"] = {"+0,\"No error\"\n"};
        replies["FREQ:STOP?"] = {"+2.65E+010\n"};
    }

    ScriptedHost host;
    std::vector<std::string>& sent = host.analyzer.sent;
    std::map<std::string, std::deque<std::string>>& replies = host.analyzer.replies;
    SpecAnalyzer_Meas analyzer{host.fi(), "analyzer", 0.0, {.frequencyHz = 1e9, .measDelayMsec = 100}};
};

} // namespace

TEST_F(SpecAnalyzer, IdentifiesAndPresetsASupportedModel)
{
    const struct {
        const char* identity;
        SpecAnalyzerModelType type;
        const char* logged;
    } cases[] = {
        {"Bench Works, QSA105B, 17, 1.0\n", MODEL_QSA, "QSA105\n"},
        {"Bench,QSA103,17\n", MODEL_QSA, "QSA103\n"},
        {"Bench, QSA108 \n", MODEL_QSA, "QSA108\n"},
        {"QSA101 Bench 17\n", MODEL_QSA, "17\n"},
        {"A B C QSB201\n", MODEL_QSB201, "QSB201\n"},
        {"QSB201 QSB301\n", MODEL_QSB301, "QSB301\n"},
    };
    for (const auto& [identity, type, logged] : cases) {
        sent.clear();
        replies["*IDN?"] = {identity};
        EXPECT_TRUE(analyzer.makeConnect());
        EXPECT_EQ(analyzer.getModelType(), type);
        EXPECT_THAT(host.log, testing::EndsWith(std::string{"Analyzer Model:     "} + logged + "\n"));
        EXPECT_THAT(sent,
                    ElementsAre("*IDN?", "SYST:PRES:TYPE FACTORY", "INST:SEL SA", "SYST:PRES", "*CLS", "FREQ:STOP?"));
    }
    EXPECT_EQ(analyzer.getMaxFrequency(), 26.5e9);
    EXPECT_EQ(SpecAnalyzer_Meas{analyzer}.getMaxFrequency(), 0.0);
    analyzer.setMaxFrequency(3e9);
    EXPECT_EQ(analyzer.getMaxFrequency(), 3e9);
    EXPECT_TRUE(analyzer.breakConnect());
    EXPECT_EQ(sent.back(), "*RST");
}

TEST_F(SpecAnalyzer, RefusesAnotherModelAndReportsAMissingOne)
{
    replies["*IDN?"] = {"Bench Works, QSA102\n"};
    EXPECT_FALSE(analyzer.makeConnect());
    EXPECT_THAT(sent, ElementsAre("*IDN?"));
    EXPECT_THAT(host.log, HasSubstr("Spectrum Analyzer Model Number not supported."));

    host.analyzer.reachable = false;
    host.source.replies[":DIAGnostic:OPS:COMM:ERRor?"] = {"+4\n"};
    EXPECT_FALSE(analyzer.makeConnect());
    EXPECT_THAT(host.log, HasSubstr("SA Error Code:      +4\n"));
    EXPECT_FALSE(analyzer.breakConnect());
    EXPECT_THAT(host.log, HasSubstr("Connection to Spectrum Analyzer could not be broken."));
}

TEST_F(SpecAnalyzer, SendsEverySettingEvenAfterOneHasFailed)
{
    SpecAnalyzer_Meas band{host.fi(),
                           "analyzer",
                           0.0,
                           {.frequencyHz = 2e9,
                            .referenceLevelDbm = -5,
                            .resolutionBwHz = 100,
                            .markerFunc = MARKER_FUNC_BAND,
                            .attenuationDb = 20,
                            .sweepTimeSeconds = 0.1,
                            .numSweepPoints = 1001,
                            .numAverages = 4,
                            .internalPreamp = true}};
    const std::vector<std::string> commands{"FREQ:CENT 2000000000.000000 HZ",
                                            "FREQ:SPAN 0.000000 HZ",
                                            "DISP:WIND:TRACE:Y:RLEV -5.000000",
                                            "BAND:RES 100.000000 HZ",
                                            "SWEEP:TIME 0.100000 S",
                                            "SWEEP:POINTS 1001",
                                            "CALC:MARK:STATE ON",
                                            "CALC:MARK:MODE POS",
                                            "",
                                            ":INIT:CONT OFF",
                                            "CALC:MARK:FUNC BPOW",
                                            "CALC:MARK:X:POS:START 100",
                                            "CALC:MARK:X:POS:STOP 900",
                                            "ROSC:SOUR INT",
                                            "ROSC:OUTP:STATE ON",
                                            "POWER:ATTENUATION 20 DB",
                                            "AVERAGE:STATE ON",
                                            "AVERAGE:COUNT 4",
                                            "*CLS",
                                            "POWER:GAIN:STATE OFF",
                                            "SYST:ERR?",
                                            "*CLS",
                                            "POWER:GAIN:STATE ON",
                                            "*OPC?"};
    EXPECT_TRUE(band.setupMeas());
    EXPECT_EQ(sent, commands);

    sent.clear();
    host.analyzer.refused = {"FREQ:CENT", "AVERAGE:STATE"};
    EXPECT_FALSE(band.setupMeas());
    EXPECT_EQ(sent, commands);

    sent.clear();
    analyzer.setModelType(MODEL_QSB201);
    analyzer.setupMeas();
    EXPECT_THAT(sent, Not(Contains("ROSC:OUTP:STATE ON")));
    EXPECT_THAT(sent, testing::IsSupersetOf({"BAND:RESolution:AUTO ON", "SWEEP:TIME:AUTO ON", "CALC:MARK:FUNC OFF",
                                             "POWER:ATTENUATION:AUTO ON", "AVERAGE:STATE OFF"}));
}

TEST_F(SpecAnalyzer, AValueOutOfRangeOrNotSentIsNotKept)
{
    for (const bool taken :
         {analyzer.setFrequency(50.000001e9), analyzer.setFrequency(NAN), analyzer.setSpan(-1),
          analyzer.setReferenceLevel(41), analyzer.setResolutionBw(0.5), analyzer.setSweepTime(0),
          analyzer.setAttenuationLevel(71), analyzer.setAttenuationLevel(-2), analyzer.setTimeoutSeconds(1001),
          analyzer.setMarkerX(-1), analyzer.setVerticalScale(VerticalScale{2}),
          analyzer.setFreqRef(SpecAnalyzerFreqRef{2}), analyzer.setIntRefOut(SpecAnalyzerIntRefOut{2}),
          analyzer.setMarkerType(SpecAnalyzerMarkerType{2}), analyzer.setMarkerFunc(SpecAnalyzerMarkerFunc{3})}) {
        EXPECT_FALSE(taken);
    }
    EXPECT_THAT(sent, IsEmpty());
    EXPECT_THAT(host.log, HasSubstr("Spectrum Analyzer span could not be set: Invalid setting value."));

    host.analyzer.refused = {"FREQ"};
    EXPECT_FALSE(analyzer.setFrequency(50e9));
    EXPECT_THAT(host.log, HasSubstr("Spectrum Analyzer frequency could not be set: Communication problem."));
    EXPECT_EQ(analyzer.getFrequency(), 1e9);
}

TEST_F(SpecAnalyzer, ClipsCounts)
{
    analyzer.setNumSweepPoints(50);
    analyzer.setSpan(10e6);
    analyzer.setNumSweepPoints(50);
    analyzer.setNumSweepPoints(10000);
    analyzer.setNumAverages(20000);
    EXPECT_THAT(sent, ElementsAre("SWEEP:POINTS 50", testing::_, "SWEEP:POINTS 101", "SWEEP:POINTS 8192",
                                  "AVERAGE:STATE ON", "AVERAGE:COUNT 8192"));
    EXPECT_THAT(host.log, HasSubstr("less than the minimum value.  Number of points set to 101."));
}

TEST_F(SpecAnalyzer, AMissingPreampIsNoFailureButSilenceIs)
{
    replies["SYST:ERR?"] = {"", "-241,\"Hardware missing\"\n"};
    EXPECT_FALSE(analyzer.setInternalPreamp(true));
    EXPECT_TRUE(analyzer.setInternalPreamp(true));
    EXPECT_TRUE(analyzer.getInternalPreamp());
    EXPECT_THAT(sent, Not(Contains("POWER:GAIN:STATE ON")));
}

TEST_F(SpecAnalyzer, SweepsAndReadsTheMarker)
{
    replies["CALC:MARK:Y?"] = {"-1.25E+001\n"};
    replies["CALC:MARK2:Y?"] = {"-40\n"};
    replies["CALC:MARK:FCO:X?"] = {"1000000007\n"};
    analyzer.setMarkerFunc(MARKER_FUNC_PEAK);
    analyzer.setNumAverages(2);
    sent.clear();
    EXPECT_EQ(analyzer.makeMeas(), -12.5);
    EXPECT_THAT(sent, ElementsAre("INIT", "*OPC?", "INIT:REST", "CALC:MARK:MAX", "*OPC?", "CALC:MARK:Y?"));

    sent.clear();
    EXPECT_EQ(analyzer.makeMeas(2, false), -40.0);
    EXPECT_THAT(sent, ElementsAre("CALC:MARK:MAX", "*OPC?", "CALC:MARK2:Y?"));

    analyzer.setMarkerType(MARKER_FREQ_COUNT);
    EXPECT_EQ(analyzer.makeCheckedMeas(), 1000000007.0);
    EXPECT_EQ(host.clockMsec, 100);
    EXPECT_TRUE(analyzer.getSaCommunication());

    for (const auto& settings : {SpecAnalyzerSettings{.markerType = SpecAnalyzerMarkerType{7}},
                                 SpecAnalyzerSettings{.markerFunc = SpecAnalyzerMarkerFunc{7}}}) {
        SpecAnalyzer_Meas invalid{host.fi(), "analyzer", 0.0, settings};
        EXPECT_EQ(invalid.makeMeas(), 9e99);
        EXPECT_EQ(invalid.makeCheckedMeas(), std::nullopt);
    }
}

TEST_F(SpecAnalyzer, AFailedReadingClearsTheCommunicationFlagForGood)
{
    host.analyzer.countWithoutReply = -1;
    for (const char* reply : {"", "none\n", "9.91E37\n"}) {
        host.log.clear();
        analyzer.setSaCommunication(true);
        replies["CALC:MARK:Y?"] = {reply, "-10\n"};
        EXPECT_EQ(analyzer.makeCheckedMeas(), std::nullopt) << reply;
        EXPECT_THAT(host.log, HasSubstr("Measurement for Spectrum Analyzer could not be made."));
        EXPECT_EQ(analyzer.makeCheckedMeas(), -10.0);
        EXPECT_FALSE(analyzer.getSaCommunication());
    }
}

TEST_F(SpecAnalyzer, ReadsUntilTwoReadingsAgreeButNotForEver)
{
    replies["CALC:MARK:Y?"] = {"1", "2", "3", "3.05", "9"};
    EXPECT_EQ(analyzer.makeSettledMeas(0.1, 20.9, true), 3.05);
    EXPECT_EQ(host.clockMsec, 3 * 20);
    EXPECT_THAT(host.log, HasSubstr(" SA Loop 2 Reading is: 3.050000\n"));

    auto& readings = replies["CALC:MARK:Y?"] = {};
    for (int dbm = 1; dbm < 30; ++dbm) {
        readings.push_back(std::to_string(dbm));
    }
    EXPECT_EQ(analyzer.makeSettledMeas(0.1, 0, false), 17.0);
    EXPECT_THAT(host.log, HasSubstr("Error: Unsettled Spectrum Analyzer reading\n"));
}

TEST_F(SpecAnalyzer, RunsItsOwnProcedures)
{
    replies["*OPT?"] = {"\"P01,T02\"\n"};
    EXPECT_TRUE(analyzer.preselCenter());
    EXPECT_TRUE(analyzer.OptionPresent("T02"));
    EXPECT_FALSE(analyzer.OptionPresent("T03"));
    EXPECT_TRUE(analyzer.MarkerToRefLevel(2));
    EXPECT_TRUE(analyzer.setMarkerFreq(2, 5.0));
    EXPECT_TRUE(analyzer.setMarkerX(6.0));
    EXPECT_TRUE(analyzer.setVerticalScale(SCALE_LOG));
    EXPECT_THAT(sent, ElementsAreArray({":POW:RF:PCEN", "*OPC?", "*OPT?", "*OPT?", "CALC:MARK2:RLEV",
                                        "CALC:MARK2:X 5.000000", "CALC:MARK:X 6.000000", "DISP:WIND:TRAC:Y:SPAC LOG"}));
}

TEST_F(SpecAnalyzer, WaitsForEachKindOfAlignment)
{
    const struct {
        AlignType type;
        std::string query;
        int waitMsec;
    } cases[] = {{ALIGN_ALL, "CAL:ALL?", 60000},
                 {ALIGN_RF, "CAL:RF?", 30000},
                 {ALIGN_IF, "CAL:IF?", 30000},
                 {ALIGN_ADC, "CAL:ADC?", 30000},
                 {ALIGN_IF_FLATNESS, "CAL:FLAT:IF?", 30000},
                 {ALIGN_GAIN, "CAL:GAIN:CSYS?", 30000},
                 {AlignType{6}, "CAL:ALL?", 30000}};
    for (const auto& [type, query, waitMsec] : cases) {
        replies[query] = {"0\n"};
        EXPECT_TRUE(analyzer.align(type)) << query;
        EXPECT_EQ(std::exchange(host.clockMsec, 0), waitMsec) << query;
        EXPECT_THAT(std::exchange(host.analyzer.transfers, {}),
                    ElementsAre("60000 ms: " + query, "30000 ms: read 100"));
    }

    analyzer.setModelType(MODEL_QSB301);
    host.analyzer.refused = {"CAL"};
    EXPECT_FALSE(analyzer.align(ALIGN_RF));
    EXPECT_EQ(host.analyzer.transfers.back(), "120000 ms: read 100");
    EXPECT_THAT(host.log, HasSubstr("Spectrum Analyzer alignment could not be completed."));
}

TEST_F(SpecAnalyzer, GivesEachTransferItsOwnTimeOut)
{
    replies["*OPC?"] = {"1\n", "0\n", "1\n"};
    replies["CALC:MARK3:Y?"] = {"-40\n"};
    analyzer.setTimeoutSeconds(7.0);
    EXPECT_EQ(analyzer.makeMeas(3, true), -40.0);
    EXPECT_THAT(std::exchange(host.analyzer.transfers, {}),
                ElementsAre("10000 ms: INIT", "7000 ms: *OPC?", "30000 ms: read 100", "7000 ms: *OPC?",
                            "30000 ms: read 100", "7000 ms: CALC:MARK3:Y?", "30000 ms: read 100"));
    EXPECT_EQ(host.log, "\nSA OPC returned: 0\n");

    analyzer.setInternalPreamp(true);
    analyzer.preselCenter();
    EXPECT_THAT(host.analyzer.transfers,
                ElementsAre("10000 ms: *CLS", "7000 ms: POWER:GAIN:STATE OFF", "10000 ms: SYST:ERR?",
                            "7000 ms: read 800", "10000 ms: *CLS", "7000 ms: POWER:GAIN:STATE ON",
                            "10000 ms: :POW:RF:PCEN", "5000 ms: *OPC?", "30000 ms: read 100"));
}

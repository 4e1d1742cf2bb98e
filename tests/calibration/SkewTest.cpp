// The IQ skew calibration, 303 and 305, on the simulator.

#include "simulator/bench/SpectrumAnalyzer.h"
#include "tests/support/Rig.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

namespace {

constexpr const char* kSkew = "BB: IQ SKEW CORRECTION";
constexpr const char* kFailure = "Err_Cal_IQ_Mod_Skew_Failure";
constexpr const char* kAborted = "Err_Cal_Aborted";
// Must match the routine's log text letter for letter, spelling included, because the tests search
// the log for it.
constexpr const char* kViolation = "Calibraiton limit violation.  IQ Skew out of range.";
constexpr const char* kRestoring = "Calibration Failed: Restoring original calibration data.";
constexpr const char* kMarker = "CALC:MARK:Y?";

// Changes a copy, so the named profile stays as it is for other tests.
sim::Profile withDelay(double picoseconds, const char* name = "vector")
{
    sim::Profile changed = profile(name);
    changed.errors["q_delay_ps"].value = picoseconds;
    return changed;
}

/// An instrument with an earlier, wrong correction.
struct SkewRig : Rig {
    explicit SkewRig(sim::Profile instrumentProfile = withDelay(137)) : Rig{std::move(instrumentProfile)}
    {
        // Only the first entry is the correction under test; the 7.0 must come through unchanged.
        // 55.0 differs from the delays used here, so a value left over cannot pass for a result.
        backplane.arrays.install(kSkew, {55.0, 7.0});
        setFlag("LogfileEnable", "LOW");
    }

    sim::SpectrumAnalyzer& analyzer() { return instrument.circuit<sim::SpectrumAnalyzer>(); }
    const std::vector<double>& stored() const { return backplane.arrays.stored().at(kSkew); }

    // Call this after the fault is in place, since the array as it stands on entry is what must
    // survive, both stored and in effect. The error queue is read last, once the run has left its
    // error there.
    void expectFailure(int number, const char* error)
    {
        // auto makes a copy here. A reference would follow the array through the run, and the
        // comparison below would hold it against itself.
        const auto before = stored();
        const sim::RunResult result = calibration(number);
        EXPECT_THAT(result.verdicts, ElementsAre(OPERATION_FAILED));
        EXPECT_THAT(result.complaints, IsEmpty());
        EXPECT_EQ(stored(), before);
        EXPECT_EQ(backplane.arrays.inEffect(kSkew), before);
        EXPECT_THAT(scpi("SYST:ERR?"), HasSubstr(error));
    }

    /// The analyzer's first reading proves the cable; each comb has 21 more.
    void replaceReadings(int first, int last, const char* reply)
    {
        // The lambda keeps its own count, which rises only on marker queries because the
        // comparison comes first. Readings 2 to 22, 23 to 43 and 44 to 64 belong to three combs,
        // so replaceReadings(50, 50, ...) hits the seventh tone of the third.
        host.rewriteReply = [=, count = 0](const std::string& command, const std::string& original) mutable {
            return command == kMarker && ++count >= first && count <= last ? reply : original;
        };
    }
};

struct Cable {
    // A pointer to member lets one loop unplug whichever connection the row names, through
    // analyzer().*cable.present.
    bool sim::SpectrumAnalyzer::*present;
    const char* message;
    const char* instruction;
};

constexpr Cable kCables[] = {
    {&sim::SpectrumAnalyzer::plugged, "Spectrum Analyzer LAN Connection check failed.",
     "2) Connect the Spectrum Analyzer to LAN"},
    {&sim::SpectrumAnalyzer::referenceCabled, "ZRV External Reference Connection check failed.",
     "1) Connect the ZRV Reference In"},
    {&sim::SpectrumAnalyzer::rfCabled, "ZRV to Spectrum Analyzer RF Connection check failed.",
     "1) Connect the ZRV RF Out"},
};

} // namespace

TEST(Skew, StoresTheHiddenDelayWhateverWasStoredBefore)
{
    struct Case {
        const char* profile;
        int number;
        double delayPs;
        double gainImbalance;
        double storedPs;
    };
    // The results are whole picoseconds: -420.3 is stored as -420. The limit of 1000 is inclusive
    // and applies after rounding, so -1000.4 passes as -1000.
    for (const Case& row :
         {Case{"vector", 303, 137.0, 0.0, 137.0}, Case{"vector", 305, -420.3, 0.1, -420.0},
          Case{"vector-early", 303, -1000.4, -0.05, -1000.0}, Case{"vector-early", 305, 1000.0, 0.02, 1000.0}}) {
        SCOPED_TRACE(row.delayPs);
        sim::Profile skewed = withDelay(row.delayPs, row.profile);
        // A gain error is present along with the delay in three of the rows and must not shift the
        // stored delay.
        skewed.errors["iq_gain"].value = row.gainImbalance;
        SkewRig rig{skewed};

        EXPECT_TRUE(passed(rig.calibration(row.number)));
        EXPECT_THAT(rig.stored(), ElementsAre(row.storedPs, 7.0));
        // 303 asks the operator once even when all is connected; 305 does not ask at all.
        EXPECT_EQ(rig.panel.prompts.size(), row.number == 303 ? 1U : 0U);
        // The pairs 5 and 26, 30 and 51, 60 and 81 lie 21 apart, one step for each tone of the
        // three combs.
        EXPECT_THAT(rig.panel.progress, testing::IsSupersetOf({2, 5, 26, 30, 51, 60, 81, 90, 95, 99, 100}));
        EXPECT_EQ(rig.scpi("MEM:SIZE? 'WFM1:AUTOGEN_WAVEFORM_CAL1'"), "-1\n");
    }
}

TEST(Skew, RestoresTheOldValueBeyondTheLimit)
{
    // One picosecond past the largest values that the test above accepts, on both sides.
    for (const double delayPs : {1001.0, -1001.0}) {
        SkewRig rig{withDelay(delayPs)};
        rig.setFlag("CalFlushOnFail", "ON"); // stores whatever the routine leaves in RAM
        rig.expectFailure(305, kFailure);
        EXPECT_THAT(rig.host.log, HasSubstr(kViolation));
    }
}

TEST(Skew, NamesAMissingCableWhenAutomatic)
{
    for (const Cable& cable : kCables) {
        for (const int number : {303, 305}) {
            SkewRig rig;
            // 303 becomes automatic through the flag, while 305 must behave so even with the flag
            // off.
            rig.setFlag("FullAutomation", number == 303 ? "ON" : "OFF");
            rig.analyzer().*cable.present = false;
            rig.expectFailure(number, kFailure);
            EXPECT_THAT(rig.host.log, HasSubstr(cable.message));
            // The run has to stop in the connection checks, before anything is initialized.
            EXPECT_THAT(rig.host.log, Not(HasSubstr("Initializing")));
            EXPECT_THAT(rig.panel.prompts, IsEmpty());
        }
    }

    SkewRig rig;
    rig.analyzer().maxFrequencyHz = 2.19e9;
    rig.expectFailure(305, kFailure);
    EXPECT_THAT(rig.host.log, HasSubstr("Spectrum Analyzer frequency range is insufficient."));
}

TEST(Skew, AsksForAMissingCableUntilItIsThereOrTheOperatorGivesUp)
{
    for (const Cable& cable : kCables) {
        SCOPED_TRACE(cable.message);
        {
            SkewRig rig;
            rig.analyzer().*cable.present = false;
            rig.panel.answers = {"OK", "OK", "OK"};
            // Watches the commands, and plugs the cable in at the second request for it.
            rig.host.rewriteReply = [&](const std::string&, const std::string& reply) {
                // The first prompt is the one 303 shows in any case, so the third is the second
                // request for the cable. The hook runs again with each reply and keeps the
                // connection open until then.
                rig.analyzer().*cable.present = rig.panel.prompts.size() >= 3;
                return reply;
            };
            EXPECT_TRUE(passed(rig.calibration(303)));
            // Asserted, not just expected, because back() on an empty list is undefined.
            ASSERT_GE(rig.panel.prompts.size(), 3U);
            EXPECT_THAT(rig.panel.prompts.back().message, HasSubstr(cable.instruction));
            EXPECT_EQ(rig.stored()[0], 137.0);
        }
        // No answers are supplied here, so the request for the cable ends the run with the abort
        // error instead of the failure error.
        SkewRig unattended;
        unattended.analyzer().*cable.present = false;
        unattended.expectFailure(303, kAborted);
    }
}

TEST(Skew, AFailedReadingDoesNotProveTheRfCable)
{
    SkewRig rig;
    // Only the cable check's own reading is spoiled. Later readings would be good, so the failure
    // must come from the check.
    rig.replaceReadings(1, 1, "garbage\n"); // would count as 0 dBm
    rig.expectFailure(305, kFailure);
    EXPECT_THAT(rig.host.log, HasSubstr("RF Connection check failed."));
}

TEST(Skew, AFaultOrAnAbortKeepsTheOldValue)
{
    struct Fault {
        const char* what;
        void (*inject)(SkewRig&);
        const char* logged;
        // Rows that leave this out expect the general failure; only the abort rows name another
        // error.
        const char* error = kFailure;
    };
    const Fault faults[] = {
        {"tables refused", [](SkewRig& r) { r.host.refuseCommand = containing("TTAB"); }, kRestoring},
        {"error after a table",
         [](SkewRig& r) {
             // The hook serves as a watcher: it returns false, so the command is still carried
             // out, and the error queue is the only sign that something went wrong.
             r.host.refuseCommand = [&](const std::string& command) {
                 if (command.find(",180,") != std::string::npos) {
                     r.backplane.errorQueues.push(-200, "Execution error");
                 }
                 return false;
             };
         },
         kRestoring},
        {"no tone read", [](SkewRig& r) { r.replaceReadings(2, 64, "garbage\n"); }, kRestoring},
        {"a level that no angle gives", [](SkewRig& r) { r.replaceReadings(50, 50, "+10\n"); }, kViolation},
        {"array missing", [](SkewRig& r) { r.host.refuseArray = containing(kSkew); }, "Cannot open"},
        {"array too long",
         [](SkewRig& r) {
             r.backplane.arrays.install(kSkew, {1.0, 2.0, 3.0});
         },
         "Too many elements"},
        {"write fails", [](SkewRig& r) { r.host.failArrayWrite = containing(kSkew); }, kRestoring},
        {"store fails", [](SkewRig& r) { r.host.refuseStore = true; }, "LOADing"},
        {"abort in the checks", [](SkewRig& r) { r.panel.abortAtPoll = 1; }, "ABORT REQUESTED", kAborted},
        {"abort in a comb", [](SkewRig& r) { r.panel.abortAtPoll = 30; }, kRestoring, kAborted},
        {"abort after the write", [](SkewRig& r) { r.panel.abortAtPoll = 71; }, kRestoring, kAborted},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.what);
        SkewRig rig;
        // With this flag on, a wrong value left in RAM would reach the stored array too, so the
        // comparisons in expectFailure also cover the routine's own restoring.
        rig.setFlag("CalFlushOnFail", "ON");
        fault.inject(rig);
        rig.expectFailure(305, fault.error);
        EXPECT_THAT(rig.host.log, HasSubstr(fault.logged));
    }
}

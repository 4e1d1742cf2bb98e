#pragma once

#include "simulator/firmware/Module.h"
#include "simulator/firmware/TracingHost.h"
#include "tests/support/CallLog.h"
#include "tests/support/TamperingHost.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>

inline constexpr const char* kAllProfiles[] = {"vector", "vector-early", "analog", "microwave", "microwave-early"};

/// A built-in profile, to use as it is or to change.
sim::Profile profile(const std::string& name);

/// Where the modules and vorlund-sim were built.
std::filesystem::path buildFolder();

/// An operator who follows a script, and once that has run out acts as an unattended panel does.
struct ScriptedPanel final : sim::FrontPanel {
    std::deque<std::string> answers; ///< the labels to press at the prompts that offer a choice
    int abortAtPoll = 0;             ///< presses the abort key at this poll, counted from 1; 0 for never

    std::vector<sim::Prompt> prompts;
    std::vector<int> progress;
    int polls = 0;

    int ask(const sim::Prompt& prompt) override;
    void showProgress(int percent) override { progress.push_back(percent); }
    bool abortPressed() override { return ++polls == abortAtPoll; }
};

/// The built modules on a simulated instrument. Each is loaded at its first use. A module's state is static, so
/// only one Rig may use it at a time.
class Rig {
public:
    explicit Rig(const std::string& profileName = "vector") : Rig{profile(profileName)} {}
    explicit Rig(sim::Profile instrumentProfile);
    ~Rig();

    sim::Instrument instrument;
    sim::Backplane& backplane;
    ScriptedPanel panel;
    sim::Firmware firmware;
    TamperingHost host;

    sim::Module& selftests();
    sim::Module& adjustments();
    sim::RunResult selftest(int number) { return selftests().run(number); }
    sim::RunResult calibration(int number) { return adjustments().run(number); }

    /// Fails the test when the instrument refuses the command. Gives the reply, if any.
    std::string scpi(const std::string& command);
    void setFlag(const char* name, const char* value);

    /// Starts to note the host calls.
    CallLog& trace();

    /// The host for code that is linked into the test program; also makes it that of CalTestUtils there.
    FirmwareInterface* fi();

private:
    CallLog m_calls;
    sim::TracingHost m_tracer;
    ForwardingHost m_front;
    std::optional<sim::Module> m_selftests;
    std::optional<sim::Module> m_adjustments;
};

/// For EXPECT_TRUE: a pass without a complaint. Otherwise says what failed.
testing::AssertionResult passed(const sim::RunResult& result);

/// For EXPECT_TRUE: the module's own verdict was a failure, and the simulator had no complaint.
testing::AssertionResult failed(const sim::RunResult& result);

/*
 * Assembles a simulated instrument with its firmware and the hosts through which the built modules
 * reach it. Modules call m_front, which leads to the host and on to the firmware; trace() inserts
 * the tracer between m_front and the host. Verdicts, records and complaints come back in a
 * RunResult, which passed() and failed() turn into assertions.
 */
#include "tests/support/Rig.h"

#include "framework/utils/CalTestUtils.h"

#include <algorithm>

namespace {

testing::AssertionResult endedAs(OperationStatusEnum expected, const sim::RunResult& result)
{
    // Only the last verdict counts, and a single simulator complaint fails the check even when
    // that verdict is the expected one.
    if (result.complaints.empty() && !result.verdicts.empty() && result.verdicts.back() == expected) {
        return testing::AssertionSuccess();
    }
    auto failure = testing::AssertionFailure() << "verdicts " << testing::PrintToString(result.verdicts);
    for (const sim::Record& record : result.records) {
        if (!record.passed()) {
            failure << "\n"
                    << record.name << ": " << record.value << ", limits " << record.lower << " to " << record.upper;
        }
    }
    for (const std::string& complaint : result.complaints) {
        failure << "\nsimulator: " << complaint;
    }
    return failure << "\n" << result.report.substr(0, 1000);
}

} // namespace

sim::Profile profile(const std::string& name)
{
    static std::map<std::string, sim::Profile> parsed;
    if (!parsed.contains(name)) {
        parsed[name] = sim::Profile::load(name);
    }
    // Returns a copy, so a test can change its errors while the cached profile stays as loaded.
    return parsed[name];
}

std::filesystem::path buildFolder()
{
    return BUILD_FOLDER;
}

int ScriptedPanel::ask(const sim::Prompt& prompt)
{
    prompts.push_back(prompt);
    // With five label slots, fewer than four empty ones means at least two buttons. Other prompts
    // go to the base panel and use up no answer.
    const bool offersChoice = std::count(prompt.buttons.begin(), prompt.buttons.end(), "") < 4;
    if (answers.empty() || !offersChoice) {
        return FrontPanel::ask(prompt);
    }
    const int button = prompt.button(answers.front());
    // Buttons count from 1, labels from 0.
    EXPECT_EQ(prompt.buttons[button - 1], answers.front()) << "no such button at: " << prompt.message;
    answers.pop_front();
    return button;
}

Rig::Rig(sim::Profile instrumentProfile)
    : instrument{std::move(instrumentProfile)},
      backplane{instrument.backplane()},
      firmware{instrument, panel},
      host{firmware, backplane},
      m_tracer{host, [this](const std::string& line) { m_calls.add(line); }},
      m_front{&host}
{}

Rig::~Rig()
{
    // Resets only if this rig is still the current host; otherwise CalTestUtils would keep a
    // pointer to a destroyed m_front, or lose a host set by someone else.
    if (CalTestUtils::getFirmwareInterface() == &m_front) {
        CalTestUtils::resetState();
    }
}

sim::Module& Rig::selftests()
{
    if (!m_selftests) {
        m_selftests.emplace(buildFolder(), sim::Module::kSelfTest, firmware, m_front);
    }
    return *m_selftests;
}

sim::Module& Rig::adjustments()
{
    if (!m_adjustments) {
        m_adjustments.emplace(buildFolder(), sim::Module::kCalibration, firmware, m_front);
    }
    return *m_adjustments;
}

std::string Rig::scpi(const std::string& command)
{
    // Both an absent value and an empty text count as acceptance.
    EXPECT_EQ(backplane.commands.execute(command).value_or(""), "");
    return backplane.commands.takeReply();
}

void Rig::setFlag(const char* name, const char* value)
{
    EXPECT_TRUE(firmware.setFlag(name, value)) << name;
}

CallLog& Rig::trace()
{
    // Calls made before this are not noted. Calling it again keeps the earlier lines, so use
    // clear() for a fresh start.
    m_front.forwardTo(m_tracer);
    return m_calls;
}

FirmwareInterface* Rig::fi()
{
    CalTestUtils::setFirmwareInterface(&m_front);
    return &m_front;
}

testing::AssertionResult passed(const sim::RunResult& result)
{
    return endedAs(OPERATION_PASSED, result);
}

testing::AssertionResult failed(const sim::RunResult& result)
{
    return endedAs(OPERATION_FAILED, result);
}

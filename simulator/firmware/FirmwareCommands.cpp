// The commands that belong to no circuit.

#include "simulator/firmware/Firmware.h"

namespace sim {
namespace {

std::string threeNumbers(int64_t a, int64_t b, int64_t c)
{
    return "+" + std::to_string(a) + ",+" + std::to_string(b) + ",+" + std::to_string(c);
}

/// The instrument is switched on at midnight, so the time of day is the virtual clock.
std::string timeOfDay(const Backplane& backplane)
{
    const int64_t seconds = backplane.microseconds() / 1'000'000;
    return threeNumbers(seconds / 3600 % 24, seconds / 60 % 60, seconds % 60);
}

std::string optionList(const Profile& profile)
{
    std::string list;
    for (const std::string& code : profile.options) {
        list += (list.empty() ? "" : ",") + code;
    }
    return list;
}

} // namespace

void Firmware::addSystemCommands()
{
    CommandParser& commands = m_backplane.commands;
    const Profile& profile = m_backplane.profile;

    commands.addQuery("*IDN?", [&](auto&) { return "Vorlund, " + profile.model + ", simulated, A.01.86"; });
    commands.addQuery("*OPC?", [](auto&) { return "1"; });
    commands.addQuery("SYSTem:DATE?", [](auto&) { return threeNumbers(2000, 1, 1); });
    commands.addQuery("SYSTem:TIME?", [this](auto&) { return timeOfDay(m_backplane); });
    commands.addQuery("DIAGnostic:INFOrmation:OPTions?", [&](auto&) { return optionList(profile); });
    commands.addQuery("DIAGnostic:OPS:COMM:ERRor?",
                      [this](auto&) { return "+" + std::to_string(static_cast<int>(m_busError)); });
    commands.addQuery("[SOURce]:FREQuency:CENTer?", [this](const Arguments& arguments) {
        const bool highest = arguments.choice({"MINimum", "MAXimum"}) == 1;
        return scpiNumber(highest ? m_backplane.maxFrequencyHz() : Backplane::kMinFrequencyHz);
    });

    commands.addCommand("SERVice:PRODuction:CALibration:LOAD", [this](auto&) { m_backplane.arrays.load(); });
    commands.addCommand("SERVice:PRODuction:CALibration:REFResh", [this](auto&) { m_backplane.refreshArrays(); });
}

void Firmware::addErrorQueueCommands()
{
    CommandParser& commands = m_backplane.commands;
    ErrorQueues& queues = m_backplane.errorQueues;

    commands.addCommand("SYSTem:ERRor:QUEue", [&](const Arguments& arguments) {
        queues.selectAlternate(arguments.choice({"PRIMary", "ALTernate"}) == 1);
    });
    commands.addQuery("SYSTem:ERRor?", [&](auto&) { return queues.pop(); });
    commands.addQuery("SYSTem:ERRor:COUNt?", [&](auto&) { return "+" + std::to_string(queues.selected().size()); });
    commands.addQuery("*STB?", [&](auto&) { return queues.selected().empty() ? "+0" : "+4"; });
    commands.addCommand("*CLS", [&](auto&) { queues.selected().clear(); });
    commands.addCommand("DIAGnostic:ERRor:REPort",
                        [&](const Arguments& arguments) { queues.push(500, arguments.text()); });
}

void Firmware::addAbortCommands()
{
    // Either abort holds until the routine returns.
    m_backplane.commands.addCommand("DIAGnostic:FPANel:ABORt", [this](auto&) { m_abort = true; });
    m_backplane.commands.addQuery("DIAGnostic:FPANel:ABORt?", [this](auto&) {
        m_result.abortPressed |= m_panel.abortPressed();
        return m_abort || m_result.abortPressed ? "1" : "0";
    });
}

} // namespace sim

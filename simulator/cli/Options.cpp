/*
 * Turns the program's arguments into an Options value, or throws InputError with a message for the
 * user. CLI11 splits the arguments and fills the plain fields directly, while callbacks convert
 * the NAME=VALUE options as they are met. The command word and routine numbers are collected as
 * text and interpreted by readCommand() after parsing has succeeded.
 */
#include "simulator/cli/Options.h"

#include "simulator/profiles/InputError.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdlib>

namespace sim {
namespace {

// The whole text must be a number that fits the type: "12x", an empty text and an overflow are all
// refused.
template <class Integer>
bool convertInteger(std::string_view text, Integer& value, int base)
{
    const auto [end, error] = std::from_chars(text.begin(), text.end(), value, base);
    return error == std::errc{} && end == text.end();
}

// The convert() overloads must stand before addAssignments(): for these types the template finds
// only those declared ahead of it.
bool convert(const std::string& text, std::string& value)
{
    value = text;
    return true;
}

bool convert(const std::string& text, uint32_t& value)
{
    // std::from_chars does not accept a "0x" prefix, so it is cut off here: "0x1F" gives 31, and
    // "0x" alone fails as empty.
    const bool hexadecimal = text.starts_with("0x") || text.starts_with("0X");
    return hexadecimal ? convertInteger(text.substr(2), value, 16) : convertInteger(text, value, 10);
}

/// Takes "nan" and "inf" too: a converter can be broken that badly.
bool convert(const std::string& text, double& value)
{
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // For an empty text strtod stops at once on the terminator, which would pass as 0 without the
    // first test.
    return !text.empty() && *end == '\0';
}

/// An option that may be given many times, each with one value, so that it does not swallow routine numbers.
CLI::Option* addRepeatable(CLI::App& app, const std::string& name, const std::string& help,
                           const std::function<void(const std::string&)>& take)
{
    return app.add_option_function<std::string>(name, take, help)->trigger_on_parse();
}

template <class Value>
void addAssignments(CLI::App& app, const std::string& name, const std::string& form, const std::string& help,
                    std::vector<Options::Assignment<Value>>& assignments)
{
    // The name and form are copied into the callback, but the list is held by reference and must
    // outlive the parsing.
    const auto take = [=, &assignments](const std::string& text) {
        // Splits at the first '=', so "A=B=C" assigns "B=C" to A.
        const std::size_t equals = text.find('=');
        Options::Assignment<Value> assignment{text.substr(0, equals), {}};
        // The test for a missing '=' must come first, since npos + 1 wraps to 0 and would convert
        // the whole text as the value.
        if (equals == std::string::npos || !convert(text.substr(equals + 1), assignment.value)) {
            throw InputError{name + " '" + text + "': expected " + form};
        }
        assignments.push_back(assignment);
    };
    addRepeatable(app, name, help, take)->type_name(form);
}

void addOptions(CLI::App& app, Options& options)
{
    app.add_option("--instrument", options.instrument,
                   "vector (default), vector-early, analog, microwave, microwave-early")
        ->type_name("NAME|FILE");
    addAssignments(app, "--flag", "NAME=VALUE", "Set a host flag", options.flags);
    addRepeatable(app, "--scpi", "Send a command before the run", [&](const std::string& command) {
        options.commands.push_back(command);
    })->type_name("COMMAND");
    addAssignments(app, "--stuck", "LATCH=VALUE", "Break a latch", options.stuckLatches);
    addAssignments(app, "--force", "POINT=VOLTS", "Break a test point", options.forcedPoints);
    app.add_option("--nvram", options.nvram, "Keep the stored arrays between runs")->type_name("FILE");
    app.add_option("--out", options.out, "Folder of the log files (out)")->type_name("DIR");
    app.add_flag("--trace", options.trace, "Print every host call");
}

void readCommand(const std::string& command, const std::vector<std::string>& routines, Options& options)
{
    if (command == "selftest") {
        options.command = Options::Command::SelfTest;
    } else if (command == "calibration") {
        options.command = Options::Command::Calibration;
        // An empty list of numbers means all routines, so calibration demands an explicit "all"
        // rather than running everything by default.
        if (routines.empty()) {
            throw InputError{"calibration: give the numbers of the adjustments, or 'all'"};
        }
    } else if (command != "list" || !routines.empty()) {
        // A plain "list" passes through here and keeps the default command.
        throw InputError{"expected 'selftest [NUMBER...]', 'calibration NUMBER...|all' or 'list'; see --help"};
    }

    // "all" counts only when it stands alone, and leaves the numbers empty; beside a number it is
    // refused as not being one.
    if (routines != std::vector<std::string>{"all"}) {
        for (const std::string& text : routines) {
            if (!convertInteger(text, options.numbers.emplace_back(), 10)) {
                throw InputError{"'" + text + "' is not a routine number"};
            }
        }
    }
}

} // namespace

std::optional<Options> Options::parse(int argc, const char* const* argv)
{
    Options options;
    std::string command;
    std::vector<std::string> routines;

    CLI::App app{"Runs the self-test and calibration modules on a simulated signal generator.", "vorlund-sim"};
    app.add_option("command", command, "selftest, calibration or list")->type_name("");
    app.add_option("routines", routines, "Routine numbers, or 'all'; selftest runs all when none is given")
        ->type_name("");
    app.footer("Exit status: 0 all passed, 1 not all, 2 bad input. Ctrl-C is the front panel's abort.");
    addOptions(app, options);

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        // Help is also a CLI::ParseError, so its handler must come first, or a request for help
        // would end as bad input.
        app.exit(help);
        return std::nullopt;
    } catch (const CLI::ParseError& error) {
        throw InputError{error.what()};
    }
    readCommand(command, routines, options);
    return options;
}

} // namespace sim

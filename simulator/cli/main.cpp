/*
 * Runs the chosen self-tests or adjustments on a simulated instrument and turns their outcomes
 * into the exit status. simulate() builds the instrument, the console and the firmware, applies
 * the user's settings and faults, then loads a module and passes its routines one by one to the
 * console. The requested numbers are checked before the first routine runs. Exceptions derived
 * from std::exception end in main() as a message and status 2.
 */
#include "simulator/cli/Console.h"
#include "simulator/cli/Options.h"
#include "simulator/firmware/Module.h"
#include "simulator/firmware/TracingHost.h"
#include "simulator/profiles/InputError.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace sim {
namespace {

enum ExitStatus { kAllPassed = 0, kNotAllPassed = 1, kBadInput = 2 };

using Clock = std::chrono::steady_clock;

/// The modules lie beside the program.
std::filesystem::path moduleFolder()
{
    // The link leads to the running program itself, so the modules are found from any working
    // directory.
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

void prepare(const Options& options, Backplane& backplane, Firmware& firmware)
{
    if (!options.nvram.empty()) {
        // Stored arrays replace the factory values before the preset and before any command below
        // can use them.
        backplane.arrays.attachFile(options.nvram);
        backplane.preset();
    }
    for (const auto& [name, value] : options.flags) {
        if (!firmware.setFlag(name.c_str(), value.c_str())) {
            throw InputError{"unknown flag '" + name + "'"};
        }
    }
    for (const auto& [name, value] : options.stuckLatches) {
        backplane.stickLatch(name, value);
    }
    for (const auto& [name, volts] : options.forcedPoints) {
        backplane.forcePoint(name, volts);
    }
    // Commands come last, so they act on an instrument that already has its flags and broken
    // parts.
    for (const std::string& command : options.commands) {
        if (const auto refusal = backplane.commands.execute(command)) {
            throw InputError{"--scpi: " + *refusal};
        }
    }
}

void listRoutines(const char* title, const Module& module)
{
    std::printf("%s\n", title);
    for (const int number : module.numbers()) {
        std::printf("%6d  %-38s%s\n", number, module.object().getGroupName(number), module.object().getName(number));
    }
}

std::vector<int> chooseRoutines(const Options& options, const Module& module)
{
    const bool adjustments = options.command == Options::Command::Calibration;
    for (const int number : options.numbers) {
        if (!module.has(number)) {
            throw InputError{"instrument '" + options.instrument + "' has no " +
                             (adjustments ? "adjustment " : "self-test ") + std::to_string(number) + "; see 'list'"};
        }
    }
    // Explicit numbers keep the user's order, and a number given twice runs twice.
    if (!options.numbers.empty()) {
        return options.numbers;
    }

    std::vector<int> numbers = module.numbers();
    if (adjustments) {
        // These reset arrays, so they must not come after the adjustments that fill them. 750 ends up first.
        for (const int reset : {302, 750}) {
            // Moves one number to the front and leaves the others in order: 101, 302, 750 becomes
            // 302, 101, 750 and then 750, 302, 101.
            std::stable_partition(numbers.begin(), numbers.end(), [&](int number) { return number == reset; });
        }
    }
    return numbers;
}

ExitStatus runRoutines(Module& module, const std::vector<int>& numbers, Console& console, Clock::time_point start)
{
    std::map<OperationStatusEnum, std::size_t> totals;
    std::size_t done = 0;
    double instrumentSeconds = 0.0;
    // An abort is looked at between routines too, so none starts after Ctrl-C, and `done` then
    // tells how many were begun.
    for (; done < numbers.size() && !console.abortPressed(); ++done) {
        console.begin(numbers[done], module.object().getName(numbers[done]));
        const RunResult result = module.run(numbers[done]);
        console.end(result);
        ++totals[result.outcome()];
        instrumentSeconds += result.instrumentSeconds;
    }

    std::printf("%zu passed, %zu failed, %zu aborted", totals[OPERATION_PASSED], totals[OPERATION_FAILED],
                totals[OPERATION_ABORTED]);
    if (done < numbers.size()) {
        std::printf(", %zu not run", numbers.size() - done);
    }
    std::printf("; instrument time %.1f s, real time %.3f s\n", instrumentSeconds,
                std::chrono::duration<double>{Clock::now() - start}.count());
    // Compares with the number requested, not the number run, so an aborted session cannot count
    // as all passed.
    return totals[OPERATION_PASSED] == numbers.size() ? kAllPassed : kNotAllPassed;
}

ExitStatus simulate(const Options& options)
{
    // Taken before anything is loaded, so the reported real time includes the setup.
    const Clock::time_point start = Clock::now();
    Instrument instrument{Profile::load(options.instrument)};
    Console console;
    Firmware firmware{instrument, console};
    prepare(options, instrument.backplane(), firmware);

    // Trace lines go through the console, which removes the progress display before printing them.
    TracingHost tracer{firmware, [&](const std::string& line) { console.print(line); }};
    // The cast gives both branches a common base type; without it the two classes would have none
    // in the conditional.
    FirmwareInterface& host = options.trace ? static_cast<FirmwareInterface&>(tracer) : firmware;

    if (options.command == Options::Command::List) {
        // The temporary module lives until listRoutines() returns, which covers its use of the
        // names.
        listRoutines("selftest", Module{moduleFolder(), Module::kSelfTest, firmware, host});
        listRoutines("calibration", Module{moduleFolder(), Module::kCalibration, firmware, host});
        return kAllPassed;
    }

    const bool selfTests = options.command == Options::Command::SelfTest;
    Module module{moduleFolder(), selfTests ? Module::kSelfTest : Module::kCalibration, firmware, host};
    const std::vector<int> numbers = chooseRoutines(options, module);
    firmware.keepLogsIn(options.out);
    return runRoutines(module, numbers, console, start);
}

} // namespace
} // namespace sim

int main(int argc, char** argv)
{
    try {
        const auto options = sim::Options::parse(argc, argv);
        return options ? sim::simulate(*options) : sim::kAllPassed;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vorlund-sim: %s\n", error.what());
        return sim::kBadInput;
    }
}

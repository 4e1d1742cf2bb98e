/*
 * Prints a run's results line by line and asks the operator questions, sharing the terminal line
 * with a progress display that is overwritten in place. Ctrl-C sets one flag, which abortPressed()
 * reports and which ends a waiting prompt; nothing here clears it, so an abort stays in force. A
 * caller names the routine with begin() before progress or end() can show it. Output that follows
 * progress goes through eraseProgress() first.
 */
#include "simulator/cli/Console.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <unistd.h>

namespace sim {
namespace {

// An outcome padded to 7 columns, a space, a 4-digit number and two spaces make 14, so reasons
// start under the routine's name.
constexpr const char* kIndent = "              ";

// A signal handler may write a variable of this type; the rest of the code polls it.
volatile std::sig_atomic_t interrupted = 0;

void catchInterrupt()
{
    struct sigaction action {};
    action.sa_handler = [](int) { interrupted = 1; };
    // No SA_RESTART, so that a prompt stops waiting.
    sigaction(SIGINT, &action, nullptr);
}

std::string buttonRow(const Prompt& prompt)
{
    std::string row;
    for (std::size_t i = 0; i < prompt.buttons.size(); ++i) {
        if (!prompt.buttons[i].empty()) {
            row += "[" + std::to_string(i + 1) + "] " + prompt.buttons[i] + "  ";
        }
    }
    return row;
}

/// A button's number or label, or nothing for the first. Ctrl-C and the end of the input are "Abort".
int readAnswer(const Prompt& prompt)
{
    char line[80];
    while (interrupted == 0) {
        std::printf("%s> ", buttonRow(prompt).c_str());
        std::fflush(stdout);
        if (std::fgets(line, sizeof line, stdin) == nullptr) {
            // Ctrl-C or the end of the input leaves a mark on the stream; clearing it lets a later
            // prompt read again.
            std::clearerr(stdin);
            std::puts("");
            break;
        }
        const std::string answer = std::string{line}.substr(0, std::string{line}.find('\n'));
        for (int position = 1; position <= static_cast<int>(prompt.buttons.size()); ++position) {
            const std::string& label = prompt.buttons[position - 1];
            // Buttons without a label cannot be chosen, so with labels "", "Yes", "No" an empty
            // answer gives 2. Anything unmatched asks again.
            if (!label.empty() && (answer.empty() || answer == std::to_string(position) || answer == label)) {
                return position;
            }
        }
    }
    return prompt.button("Abort");
}

const char* outcomeWord(OperationStatusEnum outcome)
{
    switch (outcome) {
    case OPERATION_PASSED:
        return "PASS";
    case OPERATION_ABORTED:
        return "ABORTED";
    default:
        return "FAIL";
    }
}

/// An adjustment has no records: its errors and its readings out of limits are lines of the result report.
void printReportedErrors(const std::string& report)
{
    constexpr std::size_t kMostShown = 10;
    constexpr std::string_view kDetails = "Details: ";
    std::set<std::string> shown;
    std::istringstream lines{report};
    // The limit counts distinct lines, because a repeated one does not make the set grow.
    for (std::string line; std::getline(lines, line) && shown.size() < kMostShown;) {
        if (line.starts_with(kDetails)) {
            line.erase(0, kDetails.size());
            // The text may stand on the line after a bare heading, so that line is taken instead.
            if (line.empty()) {
                std::getline(lines, line);
            }
        } else if (!line.ends_with(" ** ")) {
            continue;
        }
        if (shown.insert(line).second) {
            std::printf("%s%s\n", kIndent, line.c_str());
        }
    }
}

} // namespace

// m_attended reads m_showsProgress, so the latter must stay declared first in the class.
// Redirecting either stream makes the run unattended.
Console::Console()
    : m_showsProgress{isatty(STDOUT_FILENO) != 0}, m_attended{m_showsProgress && isatty(STDIN_FILENO) != 0}
{
    catchInterrupt();
}

int Console::ask(const Prompt& prompt)
{
    eraseProgress();
    std::istringstream lines{prompt.message};
    for (std::string line; std::getline(lines, line);) {
        std::printf("| %s\n", line.c_str());
    }
    if (m_attended) {
        return readAnswer(prompt);
    }
    const int answer = abortPressed() ? prompt.button("Abort") : FrontPanel::ask(prompt);
    std::printf("| %s> %s\n", buttonRow(prompt).c_str(), prompt.buttons[answer - 1].c_str());
    return answer;
}

void Console::showProgress(int percent)
{
    // Redraws only on a change; the -1 left by eraseProgress() differs from a real percentage, so
    // progress comes back after other output.
    if (m_showsProgress && percent != m_shownPercent) {
        std::printf("\r%3d%%    %s", percent, m_routine.c_str());
        std::fflush(stdout);
        m_shownPercent = percent;
    }
}

bool Console::abortPressed()
{
    return interrupted != 0;
}

void Console::begin(int number, const std::string& name)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%4d", number);
    m_routine = digits + ("  " + name);
}

void Console::end(const RunResult& result)
{
    eraseProgress();
    std::printf("%-7s %s\n", outcomeWord(result.outcome()), m_routine.c_str());
    if (result.outcome() != OPERATION_PASSED) {
        printReasons(result);
    }
    // Standard error is a separate stream; flushing here keeps the warnings behind the result they
    // belong to.
    std::fflush(stdout);
    for (const std::string& warning : result.warnings) {
        std::fprintf(stderr, "vorlund-sim: %s\n", warning.c_str());
    }
}

void Console::print(const std::string& line)
{
    eraseProgress();
    std::puts(line.c_str());
}

void Console::printReasons(const RunResult& result)
{
    for (const Record& record : result.records) {
        if (!record.passed()) {
            std::printf("%s%s: %g, limits %g to %g\n", kIndent, record.name.c_str(), record.value, record.lower,
                        record.upper);
        }
    }
    printReportedErrors(result.report);
    for (const std::string& complaint : result.complaints) {
        std::printf("%ssimulator: %s\n", kIndent, complaint.c_str());
    }
}

void Console::eraseProgress()
{
    if (m_shownPercent >= 0) {
        // Returns to the start of the line and clears to its end, so a shorter text leaves no
        // remains of the progress line.
        std::fputs("\r\033[K", stdout);
        m_shownPercent = -1;
    }
}

} // namespace sim

#pragma once

#include "simulator/firmware/FrontPanel.h"
#include "simulator/firmware/RunResult.h"

#include <string>

namespace sim {

/// The front panel on standard input and output, with Ctrl-C as its abort key.
/// On a terminal it shows progress and asks the prompts; elsewhere it prints them and answers unattended.
class Console final : public FrontPanel {
public:
    Console();

    int ask(const Prompt& prompt) override;
    void showProgress(int percent) override;
    bool abortPressed() override;

    void begin(int number, const std::string& name);
    /// The routine's line, and under a failure its reasons.
    void end(const RunResult& result);
    void print(const std::string& line);

private:
    void printReasons(const RunResult& result);
    void eraseProgress();

    bool m_showsProgress;
    bool m_attended;
    std::string m_routine;
    int m_shownPercent = -1;
};

} // namespace sim

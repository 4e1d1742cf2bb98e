#pragma once

#include <array>
#include <string>

namespace sim {

struct Prompt {
    std::string message;
    std::array<std::string, 5> buttons; ///< empty where there is none

    bool operator==(const Prompt&) const = default;

    /// Positions count from 1. The first button stands in for a label that is not there.
    int button(const std::string& label) const;
    int firstButton() const;
};

/// The display and keys. This base class is a panel with nobody in front of it.
class FrontPanel {
public:
    virtual ~FrontPanel() = default;

    /// Takes the first button. When the same prompt comes straight back that has not helped, so it takes "Abort".
    virtual int ask(const Prompt& prompt);
    virtual void showProgress(int /*percent*/) {}
    virtual bool abortPressed() { return false; }

    void forgetLastPrompt() { m_lastPrompt = {}; }

private:
    Prompt m_lastPrompt;
};

} // namespace sim

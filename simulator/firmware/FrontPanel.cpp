#include "simulator/firmware/FrontPanel.h"

#include <algorithm>
#include <utility>

namespace sim {

int Prompt::button(const std::string& label) const
{
    const auto* found = std::find(buttons.begin(), buttons.end(), label);
    return found != buttons.end() ? static_cast<int>(found - buttons.begin()) + 1 : firstButton();
}

int Prompt::firstButton() const
{
    const auto* found = std::find_if(buttons.begin(), buttons.end(), [](const auto& label) { return !label.empty(); });
    return found != buttons.end() ? static_cast<int>(found - buttons.begin()) + 1 : 1;
}

int FrontPanel::ask(const Prompt& prompt)
{
    return std::exchange(m_lastPrompt, prompt) == prompt ? prompt.button("Abort") : prompt.firstButton();
}

} // namespace sim

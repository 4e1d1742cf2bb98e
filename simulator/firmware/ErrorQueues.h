#pragma once

#include <array>
#include <deque>
#include <string>

namespace sim {

/// The instrument's two error queues. Errors go to, and are read from, the one that is selected.
class ErrorQueues {
public:
    void selectAlternate(bool alternate) { m_alternate = alternate; }
    bool alternateSelected() const { return m_alternate; }

    void push(int code, const std::string& text)
    {
        selected().push_back((code < 0 ? "" : "+") + std::to_string(code) + ",\"" + text + '"');
    }

    std::string pop()
    {
        if (selected().empty()) {
            return "+0,\"No error\"";
        }
        std::string entry = selected().front();
        selected().pop_front();
        return entry;
    }

    std::deque<std::string>& selected() { return m_queues[m_alternate ? 1 : 0]; }

private:
    std::array<std::deque<std::string>, 2> m_queues;
    bool m_alternate = false;
};

} // namespace sim

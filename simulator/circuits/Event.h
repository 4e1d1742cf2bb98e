#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace sim {

/// Calls its listeners in the order in which they subscribed.
template <class... Arguments>
class Event {
public:
    void subscribe(std::function<void(Arguments...)> listener) { m_listeners.push_back(std::move(listener)); }

    void fire(Arguments... arguments) const
    {
        for (const auto& listener : m_listeners) {
            listener(arguments...);
        }
    }

private:
    std::vector<std::function<void(Arguments...)>> m_listeners;
};

} // namespace sim

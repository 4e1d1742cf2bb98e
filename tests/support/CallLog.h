#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

/// The host calls of a test, each as the line that --trace would print, without its result.
class CallLog {
public:
    void add(const std::string& line);
    void clear() { m_calls.clear(); }

    const std::vector<std::string>& all() const { return m_calls; }

    /// The calls that start with one of the given texts, in order: only({"setLatch", "delayMsec"}).
    std::vector<std::string> only(std::initializer_list<std::string_view> beginnings) const;
    int count(std::string_view beginning) const { return static_cast<int>(only({beginning}).size()); }

    /// The values that were written to a latch, in order.
    std::vector<int64_t> writesTo(const std::string& latch) const;

private:
    std::vector<std::string> m_calls;
};

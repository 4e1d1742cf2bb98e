/*
 * Keeps traced calls as text and answers questions about them by comparing how the lines begin.
 */
#include "tests/support/CallLog.h"

#include <algorithm>

void CallLog::add(const std::string& line)
{
    // Cuts the result but keeps the closing parenthesis: readLatch("X") -> 5 becomes
    // readLatch("X").
    m_calls.push_back(line.ends_with(')') ? line : line.substr(0, line.rfind(") -> ") + 1));
}

std::vector<std::string> CallLog::only(std::initializer_list<std::string_view> beginnings) const
{
    std::vector<std::string> found;
    for (const std::string& call : m_calls) {
        if (std::any_of(beginnings.begin(), beginnings.end(), [&](auto text) { return call.starts_with(text); })) {
            found.push_back(call);
        }
    }
    return found;
}

std::vector<int64_t> CallLog::writesTo(const std::string& latch) const
{
    const std::string beginning = "setLatch(\"" + latch + "\", ";
    std::vector<int64_t> values;
    for (const std::string& call : only({beginning})) {
        // stoll stops at the closing parenthesis, so setLatch("RF: ATTEN", 255) yields 255.
        values.push_back(std::stoll(call.substr(beginning.size())));
    }
    return values;
}

/*
 * Adds the user's flatness correction to the level and serves the commands that edit and read its
 * table. Output looks up one correction at the set frequency and applies it to the whole spectrum.
 */
#include "simulator/circuits/output/UserFlatness.h"

#include <iterator>

namespace sim {

UserFlatness::UserFlatness(Backplane& backplane, const SignalSource& input) : m_backplane{backplane}, m_input{input}
{
    constexpr int kPoints = 10;
    // Ten evenly spaced points, the last at the top frequency: for 20 GHz, from 2 to 20 GHz.
    for (int point = 1; point <= kPoints; ++point) {
        table[backplane.maxFrequencyHz() * point / kPoints] = 0.0;
    }
    backplane.presetting.subscribe([this] { m_on = false; });

    CommandParser& commands = backplane.commands;
    commands.addSetting("[SOURce]:CORRection:[STATe]", m_on);
    // A pair at a frequency already in the table replaces its correction and adds no point.
    commands.addCommand("[SOURce]:CORRection:FLATness:PAIR", [this](auto& a) { table[a.number(0)] = a.number(1); });
    commands.addQuery("[SOURce]:CORRection:FLATness:POINts?",
                      [this](auto&) { return "+" + std::to_string(table.size()); });
    commands.addQuery("[SOURce]:CORRection:FLATness:FREQuency?", [this](const Arguments& arguments) {
        const int point = arguments.integer();
        // Points count from 1 in order of frequency, not of entry.
        if (point < 1 || point > std::ssize(table)) {
            throw BadCommand{"no such point"};
        }
        return scpiNumber(std::next(table.begin(), point - 1)->first);
    });
}

Spectrum UserFlatness::output() const
{
    // The test for an empty table must come first, as correctionDb() reads a point without
    // checking.
    return amplified(m_input.output(), m_on && !table.empty() ? fromDb(correctionDb(m_backplane.frequencyHz())) : 1.0);
}

/// Straight between the points, and level beyond them.
double UserFlatness::correctionDb(double hz) const
{
    const auto above = table.lower_bound(hz);
    // Tested before std::prev, which has nothing to step back to from the first point.
    if (above == table.begin()) {
        return above->second;
    }
    const auto below = std::prev(above);
    if (above == table.end()) {
        return below->second;
    }
    // With 0 dB at 2 GHz and 1 dB at 4 GHz, 3 GHz gets 0.5 dB.
    return std::lerp(below->second, above->second, (hz - below->first) / (above->first - below->first));
}

} // namespace sim

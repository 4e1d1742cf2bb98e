#include "framework/remote/ConnectionState.h"

#include "framework/utils/CalTestUtils.h"

#include <algorithm>

namespace {

constexpr int kRfOutput = 1;
constexpr int kBenchLink = 2;

constexpr ConnectionState::Connection kConnections[] = {
    {PATH_NONE, false, 0, ""},
    {PATH_RF_OUT_TO_SA, true, kRfOutput, "Connect the ZRV RF Out to the Spectrum Analyzer (SA) RF In."},
    {PATH_RF_OUT_TO_LF_SENSOR, true, kRfOutput, "Connect the ZRV RF Out to the Low Freq Power Sensor."},
    {PATH_RF_OUT_TO_HF_SENSOR, true, kRfOutput, "Connect the ZRV RF Out to the High Freq Power Sensor."},
    {PATH_SA_REF_OUT_TO_REF_IN, false, 0, "Connect the ZRV Reference In to the SA Reference Out."},
    {PATH_HOUSE_REF_TO_SA_REF_IN, false, 0, "Connect the SA Reference In to the house 10 MHz standard."},
    {PATH_SOURCE_TO_LAN, false, 0, "Connect the ZRV to LAN."},
    {PATH_SA_TO_LAN, true, kBenchLink, "Connect the Spectrum Analyzer to LAN (or GPIB)."},
    {PATH_GPIB_CONVERTER_TO_PM, true, kBenchLink, "Connect the LAN-to-GPIB converter to LAN and to the PM."},
    {PATH_OVEN_OUT_TO_REF_IN, false, kBenchLink, "Connect the ZRV 10 MHz Oven Out to the ZRV Reference In."},
};

} // namespace

ConnectionState::Connection ConnectionState::getConnection(ConnectionPathEnum path) const
{
    return kConnections[path >= 0 && path < std::ssize(kConnections) ? path : PATH_NONE];
}

bool ConnectionState::connect(ConnectionPathEnum path)
{
    const Connection wanted = getConnection(path);
    for (ConnectionPathEnum& held : inUse()) {
        if (wanted.exclusive ? getConnection(held).group == wanted.group : held == wanted.path) {
            m_changed |= held != wanted.path;
            held = wanted.path;
            return true;
        }
    }
    if (m_count == std::ssize(m_paths)) {
        return false;
    }
    m_paths[m_count++] = wanted.path;
    m_changed = true;
    return true;
}

bool ConnectionState::disconnect(ConnectionPathEnum path)
{
    const auto paths = inUse();
    const auto found = std::find(paths.begin(), paths.end(), path);
    if (found == paths.end()) {
        return false;
    }
    std::copy(found + 1, paths.end(), found);
    m_paths[--m_count] = PATH_NONE;
    return true;
}

bool ConnectionState::prompt(bool force)
{
    constexpr int kPerPage = 4;
    if (!m_changed && !force) {
        return true;
    }
    // A list that would leave the last page empty is shown whole.
    const bool paged = m_count % kPerPage != 0;
    Text<650> page{"Connection Instructions: \n"};
    for (int number = 1; number <= m_count; ++number) {
        page.append("\n%d) %s\n", number, getConnection(m_paths[number - 1]).text);
        if (paged && number % kPerPage == 0) {
            CalTestUtils::promptUser(page.c_str(), "More", nullptr, nullptr, nullptr, nullptr, 1);
            page = {};
        }
    }
    const bool confirmed = CalTestUtils::promptUser(page.c_str(), "OK", "Abort", nullptr, nullptr, nullptr, 1) == 1;
    m_changed &= !confirmed;
    return confirmed;
}

void ConnectionState::clearPaths()
{
    *this = {};
}

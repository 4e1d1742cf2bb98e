/*
 * Keeps factory, stored, working and effective copies of the calibration arrays and hands out
 * numbered handles to the working ones. Arrays must be defined before a file is attached, because
 * names without factory values are refused. Edits made through a handle reach the circuits at
 * refresh() and the file at store(), independently of each other.
 */
#include "simulator/firmware/CalArrayStore.h"

#include "simulator/profiles/InputError.h"

#include <algorithm>
#include <cmath>

namespace sim {

const std::vector<double>& CalArrayStore::define(const std::string& name, const std::vector<double>& factoryValues)
{
    m_factory[name] = factoryValues;
    install(name, factoryValues);
    return inEffect(name);
}

void CalArrayStore::attachFile(const std::filesystem::path& path)
{
    for (const auto& [name, values] : readNvramFile(path)) {
        if (!m_factory.contains(name)) {
            throw InputError{path.string() + ": this instrument has no array '" + name + "'"};
        }
        install(name, values);
    }
    m_file = path;
}

bool CalArrayStore::store()
{
    // The file is written before m_stored changes, so a failed write leaves the stored copy as it
    // was. Without a file, storing happens in memory alone.
    if (!m_file.empty() && !writeNvramFile(m_file, m_ram)) {
        return false;
    }
    m_stored = m_ram;
    return true;
}

void CalArrayStore::refresh()
{
    // One by one, because the circuits hold references to the arrays in effect.
    for (const auto& [name, values] : m_ram) {
        m_inEffect[name] = values;
    }
}

void CalArrayStore::install(const std::string& name, const std::vector<double>& values)
{
    m_stored[name] = m_ram[name] = m_inEffect[name] = values;
}

std::optional<double> CalArrayStore::interpolate(const std::string& gridName, const std::string& name, double hz) const
{
    const std::vector<double>& grid = inEffect(gridName);
    const std::vector<double>& values = inEffect(name);
    // A grid that is shorter than its array repeats its last frequency; the values there mean nothing.
    const auto distinct = std::adjacent_find(grid.begin(), grid.end()) - grid.begin() + 1;
    // For a grid of 100, 200, 300, 300 the search stops at index 2, giving 3 points. Without a
    // repeat it gives one more than the size, which the minimum cuts back.
    const auto points = std::min({distinct, std::ssize(grid), std::ssize(values)});
    if (points == 0) {
        return std::nullopt;
    }
    const double khz = hz / 1e3;
    const auto above =
        std::find_if(grid.begin(), grid.begin() + points, [&](double x) { return x > khz; }) - grid.begin();
    // With points at 100, 200 and 300 kHz, 250 kHz gives above = 2 and a value halfway between the
    // last two.
    if (above == 0 || above == points) {
        return values[above == 0 ? 0 : points - 1];
    }
    return std::lerp(values[above - 1], values[above], (khz - grid[above - 1]) / (grid[above] - grid[above - 1]));
}

int CalArrayStore::open(const std::string& name)
{
    if (!m_ram.contains(name)) {
        return 0;
    }
    // Handles start at 1 and are not reused after closing, so 0 stays free to mean failure.
    m_open[++m_lastHandle] = name;
    return m_lastHandle;
}

std::vector<double>* CalArrayStore::find(int handle)
{
    const auto open = m_open.find(handle);
    return open != m_open.end() ? &m_ram[open->second] : nullptr;
}

std::vector<std::string> CalArrayStore::closeAll()
{
    std::vector<std::string> names;
    for (const auto& [handle, name] : m_open) {
        names.push_back(name);
    }
    m_open.clear();
    return names;
}

} // namespace sim

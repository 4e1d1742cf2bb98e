#pragma once

#include "simulator/firmware/NvramFile.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sim {

/// The calibration arrays in their three copies. A module reads and writes RAM; store() and load() move all arrays
/// between there and the non-volatile copy, and refresh() puts RAM into effect.
class CalArrayStore {
public:
    /// Adds an array with its factory values. The result is the copy in effect, and stays valid.
    const std::vector<double>& define(const std::string& name, const std::vector<double>& factoryValues);

    /// Takes the arrays from `path`, when it exists, as at power-on, and keeps every later store there.
    /// Throws InputError.
    void attachFile(const std::filesystem::path& path);
    const std::filesystem::path& file() const { return m_file; }

    /// False, with nothing changed, when the file cannot be written.
    bool store();
    void load() { m_ram = m_stored; }
    void refresh();

    /// Sets all three copies of one array, as if it had been stored earlier.
    void install(const std::string& name, const std::vector<double>& values);

    const ArraySet& factory() const { return m_factory; }
    const ArraySet& stored() const { return m_stored; }
    ArraySet& ram() { return m_ram; }
    const std::vector<double>& inEffect(const std::string& name) const { return m_inEffect.at(name); }
    /// What an array in effect holds for a frequency: straight between the points of `gridName`, which are in kHz, and
    /// level beyond them. Nothing when either array is empty.
    std::optional<double> interpolate(const std::string& gridName, const std::string& name, double hz) const;

    /// A handle to an array in RAM; 0 when there is no such array.
    int open(const std::string& name);
    /// Null when the handle is not open.
    std::vector<double>* find(int handle);
    bool close(int handle) { return m_open.erase(handle) > 0; }
    /// Gives the names of those that were open.
    std::vector<std::string> closeAll();

private:
    ArraySet m_factory;
    ArraySet m_stored;
    ArraySet m_ram;
    ArraySet m_inEffect;
    std::filesystem::path m_file;
    std::map<int, std::string> m_open;
    int m_lastHandle = 0;
};

} // namespace sim

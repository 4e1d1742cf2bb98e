/*
 * Fills the calibration store with neutral IQ arrays, looks values up in them and handles the
 * commands that bring defaults back. Some arrays hold one value for each point of a shared
 * frequency grid in kHz and are read by interpolation; the others have a length of their own.
 * Defaulting takes two steps: DEFAULT marks a name, and RELOAD later rewrites the marked arrays in
 * RAM. IqFirmware reads its frequency-dependent values through at().
 */
#include "simulator/circuits/baseband/BasebandArrays.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace sim {
namespace {

constexpr const char* kGrid = "BB: RF FREQ INDEX";
constexpr double kMidScale = 32768.0;

/// Much coarser than the grid that the set-up adjustment writes.
std::vector<double> factoryGridKhz()
{
    // Lookups run straight between points, so the pair 249'999 and 250'000 confines a jump at 250
    // MHz to 1 kHz. With 24 steps of 250 MHz, up to 6 GHz, the grid has 28 points.
    std::vector<double> khz{100, 10'000, 100'000, 249'999};
    for (int step = 1; step <= 24; ++step) {
        khz.push_back(250'000.0 * step);
    }
    return khz;
}

/// The value at every point of the grid.
const std::map<std::string, double> kAlongGrid{
    {"BB: IQ QUAD", kMidScale},       {"BB: IQ GAIN IMB", 0.0}, {"BB: IQ I OFFSET", kMidScale},
    {"BB: IQ Q OFFSET", kMidScale},   {"BB: IQ VBLO", 43000.0}, {"BB: IQ RF RMS TARGET", 0.033},
    {"BB: IQ PRELEVEL REF", 24000.0},
};

const ArraySet kFixedLength{
    {"BB: RF FILTER FREQ KHZ", {250e3, 396e3, 628e3, 1000e3, 1550e3, 2500e3, 3000e3, 4500e3, 6000e3}},
    {"BB: IQ I GAIN DAC LINEARITY", std::vector(1024, 1.0)},
    {"BB: IQ Q GAIN DAC LINEARITY", std::vector(1024, 1.0)},
    // Only the factory restore names these two.
    {"BB: IQ I GAIN DAC CORRECTION", {1.0}},
    {"BB: IQ Q GAIN DAC CORRECTION", {1.0}},
    {"BB: IQ I OFFSET EXT IN", {0.0}},
    {"BB: IQ Q OFFSET EXT IN", {0.0}},
    {"BB: IQ I OFFSET SUM", {0.0}},
    {"BB: IQ Q OFFSET SUM", {0.0}},
    {"BB: IQ GAIN IMB SUM", {0.0}},
    {"BB: IQ I OFFSET EXT OUT CM", {kMidScale, kMidScale}},
    {"BB: IQ Q OFFSET EXT OUT CM", {kMidScale, kMidScale}},
    {"BB: IQ GAIN IMB EXT OUT", {0.0}},
    {"BB: IQ ATTEN MAX RANGE", {1.0}},
    {"BB: IQ IMPAIRMENT SCALING", std::vector(13, 1.0)},
    {"BB: IQ EXT OUT FINE OFFSET GAIN", {1.0, 1.0}},
    {"BB: IQ I KESTAVIN EXT OFST SENS", {1.0}},
    {"BB: IQ Q KESTAVIN EXT OFST SENS", {1.0}},
};

} // namespace

BasebandArrays::BasebandArrays(Backplane& backplane) : m_arrays{backplane.arrays}
{
    // The grid goes first because its length sizes the arrays that follow it.
    const std::size_t points = m_arrays.define(kGrid, factoryGridKhz()).size();
    for (const auto& [name, value] : kAlongGrid) {
        m_arrays.define(name, std::vector(points, value));
    }
    for (const auto& [name, values] : kFixedLength) {
        m_arrays.define(name, values);
    }

    CommandParser& commands = backplane.commands;
    commands.addCommand("SERVice:PRODuction:CALibration:RESTore", [this](auto&) { m_arrays.load(); });
    commands.addCommand("SERVice:PRODuction:CALibration:RELOAD", [this](auto&) { reloadDefaults(); });
    commands.addCommand("SERVice:PRODuction:CALibration:DEFAULT", [this](const Arguments& arguments) {
        // Refusing unknown names here lets reloadDefaults() look a marked name up in the factory
        // set without a check.
        if (!m_arrays.factory().contains(arguments.text())) {
            throw BadCommand{"no such array"};
        }
        m_defaultedOnBoard.insert(arguments.text());
    });
}

double BasebandArrays::at(const std::string& name, double hz) const
{
    // The argument of value_or() is evaluated even when the interpolation succeeds, so a name
    // outside kAlongGrid throws std::out_of_range.
    return m_arrays.interpolate(kGrid, name, hz).value_or(kAlongGrid.at(name));
}

/// An array that follows the grid gets the length that the grid has now.
void BasebandArrays::reloadDefaults()
{
    ArraySet& ram = m_arrays.ram();
    // The exchange empties the set while handing it over, so a second RELOAD without a new DEFAULT
    // changes nothing.
    for (const std::string& name : std::exchange(m_defaultedOnBoard, {})) {
        ram[name] = kAlongGrid.contains(name) ? std::vector(ram[kGrid].size(), kAlongGrid.at(name))
                                              : m_arrays.factory().at(name);
    }
}

} // namespace sim

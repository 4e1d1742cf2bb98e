#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>

namespace sim {

/// One particular instrument: what is fitted, how it departs from the ideal, and the limits that judge it.
struct Profile {
    struct Board {
        int revision = 0;
        int hardwareId = 0;
    };

    struct Limit {
        double nominal = 0.0;
        double tolerance = 0.0;
        bool scaled = false; ///< the module gets these two numbers, not the two bounds, and scales the tolerance
    };

    struct Error {
        double value = 0.0;
        std::string origin; ///< file and line, when the profile sets it itself and does not merely include it
    };

    /// A built-in profile's name, or the path of a file. Throws InputError.
    static Profile load(const std::string& nameOrPath);

    std::string model = "Vorlund";
    double celsius = 25.0;
    std::map<std::string, Board, std::less<>> boards; ///< "RF" always; "BB" and "MW" when fitted
    std::set<std::string, std::less<>> options;
    bool powerMeterPlugged = true;
    bool analyzerPlugged = true;
    bool wSeriesSensor = false;
    std::map<std::string, Error, std::less<>> errors;
    std::map<std::pair<int, int>, Limit> limits; ///< by routine number and record index

    bool hasBoard(const char* name) const { return boards.contains(name); }
    int rfHardwareId() const { return boards.at("RF").hardwareId; }
};

} // namespace sim

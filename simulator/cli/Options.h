#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sim {

/// The command line, checked for its form. Whether the names in it exist is the instrument's business.
struct Options {
    enum class Command { SelfTest, Calibration, List };

    template <class Value>
    struct Assignment {
        std::string name;
        Value value;
    };

    /// Nothing when the user asked for help, which has then been printed. Throws InputError.
    static std::optional<Options> parse(int argc, const char* const* argv);

    Command command = Command::List;
    std::vector<int> numbers; ///< empty for all
    std::string instrument = "vector";
    std::string out = "out";
    std::string nvram;
    std::vector<Assignment<std::string>> flags;
    std::vector<Assignment<uint32_t>> stuckLatches;
    std::vector<Assignment<double>> forcedPoints;
    std::vector<std::string> commands;
    bool trace = false;
};

} // namespace sim

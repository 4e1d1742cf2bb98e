#pragma once

#include "framework/host/HostTypes.h"

#include <string>
#include <vector>

namespace sim {

struct Record {
    int index; ///< of the limits that the module looked up last
    std::string name;
    double value;
    double lower;
    double upper;

    bool passed() const { return lower <= value && value <= upper; }
};

/// What the host saw of one run of a routine.
struct RunResult {
    int returned = 0;
    std::vector<OperationStatusEnum> verdicts; ///< one for each pass
    std::vector<Record> records;               ///< of the last pass
    std::string report;
    std::vector<std::string> complaints; ///< what the module got wrong; any of these fails the run
    std::vector<std::string> warnings;   ///< what the simulator could not do
    bool abortPressed = false;           ///< and seen by the module
    double instrumentSeconds = 0.0;

    /// The last verdict. An adjustment reports an abort as a failure; the host knows better.
    OperationStatusEnum outcome() const
    {
        if (verdicts.empty() || !complaints.empty()) {
            return OPERATION_FAILED;
        }
        return abortPressed && verdicts.back() == OPERATION_FAILED ? OPERATION_ABORTED : verdicts.back();
    }
};

} // namespace sim

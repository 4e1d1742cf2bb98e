#pragma once

#include "tests/support/Rig.h"

#include <ostream>
#include <string>
#include <vector>

/// One routine on one instrument.
struct Subject {
    std::string profileName;
    bool adjustment;
    int number;
    std::string kind; ///< of IQ calibration; empty for every other routine

    const sim::Module::Kind& module() const { return adjustment ? sim::Module::kCalibration : sim::Module::kSelfTest; }

    /// Sets the flags and settings that the routine needs, and keeps its grids small.
    void prepare(Rig& rig) const;
};

/// Every routine of both modules, on both revisions of its hardware.
std::vector<Subject> allSubjects();

/// Also the name of the subject's tests.
std::ostream& operator<<(std::ostream& out, const Subject& subject);

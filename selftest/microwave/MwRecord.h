#pragma once

#include "selftest/microwave/ByRevision.h"
#include "selftest/pattern/BoxTemperature.h"
#include "selftest/pattern/Pass.h"

/// A record as it stands in a table. Index and coefficient are each one value, or {revision 0, other boards}.
struct MwRecord {
    ByRevision<int> index;
    const char* name;
    ByRevision<double> coefficient = 0.0; ///< of the temperature term

    /// Judges the reading plus the temperature term, and gives the reading without it.
    double take(Pass& pass, const BoxTemperature& box, Pass::Measure measure) const
    {
        return pass.record(index.get(), name, box.term(coefficient.get()), measure);
    }
};

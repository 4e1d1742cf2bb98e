#pragma once

#include "framework/measure/MinimizeOffset_Iteration.h"
#include "framework/support/Hardware.h"

#include <optional>

/// What a measuring step gives in place of its reading when its search failed. No record's limits admit it.
inline constexpr double kFailedSearch = -999.0;

/// a - b, for results that may be kFailedSearch. Two failures must not cancel to a passing 0: they give kFailedSearch.
constexpr double searchDifference(double a, double b)
{
    return a == kFailedSearch && b == kFailedSearch ? kFailedSearch : a - b;
}

/// "Move this DAC until that test point reads so much; if it cannot, say so and park the DAC."
///
///     constexpr DacSearch kDetectorSearch{
///         .name = "MinimizeOffset Iteraton - RF: ALC_MOD_OFFSET_DAC",
///         .latch = rf::ALC_MOD_OFFSET_DAC, .lower = 600, .upper = 4095,
///         .point = "RF: ALC_DET", .delayMsec = 400, .tolerance = 0.001,
///         .failureText = "Iteration failed....\nSetting ALC_MOD_OFFSET_DAC at 4095.\n", .parkCode = 4095};
///
///     if (!searchDac(fi, kDetectorSearch.to(volts), "Moving ALC_MOD_OFFSET_DAC to %f V.\n", volts)) {
///         return kFailedSearch;
///     }
///
/// What is known only at run time is filled in with from(), at(), to() and within(). The texts are borrowed.
struct DacSearch {
    const char* name; ///< of the search, in the log
    const char* latch;
    int lower;
    int upper;
    std::optional<double> start; ///< not written to the latch; when left out, the latch is read
    const char* point;
    int delayMsec; ///< before each reading
    Sampling sampling = kStandardSampling;
    double target = 0.0;
    double tolerance;
    const char* failureText = nullptr; ///< logged at MEDIUM after a failure
    std::optional<int> parkCode;       ///< written after a failure; when left out, the last trial stays

private:
    // Ahead of its callers: clang cannot evaluate a member template that is defined after them.
    template <class Field>
    constexpr DacSearch with(Field DacSearch::*field, Field value) const
    {
        DacSearch changed = *this;
        changed.*field = value;
        return changed;
    }

public:
    constexpr DacSearch from(double code) const { return with(&DacSearch::start, std::optional{code}); }
    constexpr DacSearch at(const char* testPoint) const { return with(&DacSearch::point, testPoint); }
    constexpr DacSearch to(double reading) const { return with(&DacSearch::target, reading); }
    constexpr DacSearch within(double margin) const { return with(&DacSearch::tolerance, margin); }
};

struct DacSearchOutcome {
    bool found; ///< also when the target lies between two adjacent codes
    OffsetErrorFlag errorFlag;

    explicit operator bool() const { return found; }
};

/// Takes a first reading, logs the announcement at MEDIUM and runs CalTestUtils::minimizeOffset: single codes, no
/// slope given, 35 passes. After a success the latch holds the last code tried.
[[gnu::format(printf, 3, 4)]] DacSearchOutcome searchDac(FirmwareInterface& fi, const DacSearch& search,
                                                         const char* announcement, ...);

/// Where a search that nulls an integrator ended: the latch and a fresh reading, or after a failure the park code and
/// -15 V. True only when the search ended without even a warning.
bool readBackNull(FirmwareInterface& fi, const DacSearch& search, DacSearchOutcome outcome, int& dac, double& volts);

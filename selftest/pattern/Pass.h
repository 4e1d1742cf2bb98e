#pragma once

#include "framework/registry/Routine.h"
#include "framework/support/FunctionRef.h"

/// One pass through a self-test's records: all that lies between a start and a verdict as the host sees them.
///
/// A record is measured, judged against the host's limits, shown to the operator when the flags ask for it, measured
/// again for as long as the answer is "Repeat Cond", and then reported once with its last value. Any failed attempt
/// fails the pass. After "Repeat Test" or an abort the remaining records are skipped, and the code between them
/// still runs.
class Pass {
public:
    /// All that "Repeat Cond" repeats: settings, waits and the reading. A check may give a bool, for 1.0 or 0.0.
    using Measure = FunctionRef<double()>;

    struct ScaledReading {
        double value;
        double scale; ///< of the tolerance round the nominal value
    };

    /// False once records are being skipped. Guards set-up that belongs to a record but is not repeated with it.
    bool active() const { return !m_repeatTest && !m_abort; }

    /// `index` is the key of the record's limits. Gives the last reading, for later records; 0 when skipped.
    double record(int index, const char* name, Measure measure);

    /// Judges the reading plus `term`, as a rule a temperature term. Gives the reading without it.
    double record(int index, const char* name, double term, Measure measure);

    /// For limits that the host holds as (nominal, delta).
    ScaledReading recordScaled(int index, const char* name, FunctionRef<ScaledReading()> measure);

    /// For a long measurement that calls progress() itself and stops when that reports an abort. Such a reading is
    /// incomplete, so it is not judged; and after an abort, the pause's included, the record is not reported.
    void recordInterruptible(int index, const char* name, Measure measure);

    /// Reports progress, which polls the front panel; after an abort it gives true and the records are skipped.
    /// A report that must not end the pass goes to CalTestUtils::setPercentComplete instead.
    bool progress(double percent);

    /// Progress after `done` of `total` slots, in whole percent.
    bool progress(int done, int total);

private:
    friend int runPasses(const Routine& test, FunctionRef<void(Pass&)> body);

    explicit Pass(const CalTestParameters& params) : m_params{params} {}

    void judge(int index, const char* name, double value);

    const CalTestParameters& m_params;
    bool m_failed = false;
    bool m_repeatCond = false;
    bool m_repeatTest = false;
    bool m_abort = false;
};

/// Runs `body` between the test's begin and end, and again for as long as the operator asks for "Repeat Test".
/// What is saved once a run is a guard ahead of this call; what is put back once a pass is a guard inside `body`.
/// Gives 1, the result of every self-test that has run.
int runPasses(const Routine& test, FunctionRef<void(Pass&)> body);

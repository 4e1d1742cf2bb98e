/*
 * Runs a self-test's body in passes and turns each measurement into a compare, an operator pause
 * and a report. Comparing and pausing feed the flags that the record methods share: a failed
 * compare marks the pass, and the pause decides whether to measure again or skip the rest.
 * runPasses reads the flags once the body has returned.
 */
#include "selftest/pattern/Pass.h"

#include "framework/utils/CalTestUtils.h"

double Pass::record(int index, const char* name, Measure measure)
{
    return record(index, name, 0.0, measure);
}

double Pass::record(int index, const char* name, double term, Measure measure)
{
    if (!active()) {
        return 0.0;
    }
    double reading = 0.0;
    do {
        reading = measure();
        // The term counts in the verdict and the report only: a reading of 1.50 with a term of
        // 0.02 is judged as 1.52, and 1.50 is returned.
        judge(index, name, reading + term);
    } while (m_repeatCond);

    CalTestUtils::testRecord(m_params.getNumber(), index, reading + term, name);
    return reading;
}

Pass::ScaledReading Pass::recordScaled(int index, const char* name, FunctionRef<ScaledReading()> measure)
{
    if (!active()) {
        return {};
    }
    const int number = m_params.getNumber();
    ScaledReading reading{};
    do {
        reading = measure();
        m_failed |= !CalTestUtils::testCompare_deltaScale(number, index, reading.value, name, reading.scale);
        CalTestUtils::testPauseForFlag_deltaScale(m_params, index, reading.value, name, reading.scale, m_repeatCond,
                                                  m_repeatTest, m_abort);
    } while (m_repeatCond);

    CalTestUtils::testRecord_deltaScale(number, index, reading.value, name, reading.scale);
    return reading;
}

void Pass::recordInterruptible(int index, const char* name, Measure measure)
{
    if (!active()) {
        return;
    }
    double reading = 0.0;
    // An abort during a repeat leaves m_repeatCond set from the round before, so the loop has to
    // test both flags.
    do {
        reading = measure();
        if (!m_abort) {
            judge(index, name, reading);
        }
    } while (m_repeatCond && !m_abort);

    if (!m_abort) {
        CalTestUtils::testRecord(m_params.getNumber(), index, reading, name);
    }
}

bool Pass::progress(double percent)
{
    m_abort |= CalTestUtils::setPercentComplete(percent);
    return m_abort;
}

bool Pass::progress(int done, int total)
{
    // Integer division drops the fraction, so 1 of 3 gives 33; `total` must not be 0.
    const int wholePercent = 100 * done / total;
    return progress(wholePercent);
}

void Pass::judge(int index, const char* name, double value)
{
    // Failures accumulate, so a repeat that passes does not clear an earlier one.
    m_failed |= !CalTestUtils::testCompare(m_params.getNumber(), index, value, name);
    CalTestUtils::testPauseForFlag(m_params, index, value, name, m_repeatCond, m_repeatTest, m_abort);
}

int runPasses(const Routine& test, FunctionRef<void(Pass&)> body)
{
    const CalTestParameters& params = test.getCalTestParameters();
    for (bool again = true; again;) {
        // Fresh flags, so that no failure or skip carries over into the next pass.
        Pass pass{params};
        CalTestUtils::selfTestBegin(params);
        body(pass);
        // An abort overrules "Repeat Test". Ask now: the end operation clears it.
        again = pass.m_repeatTest && !CalTestUtils::getAbortStatus();
        CalTestUtils::selfTestEnd(params, !pass.m_failed);
    }
    return 1;
}

/*
 * Nulls the four modulator errors at the present RF frequency by repeated rounds.
 * calIqRfOutputSingleFreq puts the modulator on the circle's diagonal, brings the ALC into its
 * working range through calIqAlcSetup, then lets Rounds alternate between searching and measuring
 * all four errors again. It stops when a verification passes, an operation fails or the rounds run
 * out. After each round the ALC is measured too, because a loop near its rail makes the round's
 * result worthless.
 */
#include "calibration/iq/AlcRecovery.h"
#include "calibration/iq/CalIq.h"
#include "calibration/iq/IqStep.h"
#include "framework/support/Latches.h"
#include "framework/support/ScopeGuard.h"
#include "framework/utils/CalTestUtils.h"

#include <algorithm>
#include <cmath>

namespace {

// By the last round the averages have doubled five times, to 32 times the count at entry, and the
// tolerance multiplier twice, from 1.5 to 6.
constexpr int kMostRounds = 25;
constexpr int kRoundsToDoubleAverages = 5;
constexpr int kRoundsToDoubleTolerance = 10;
/// Nearer its rail than this, the integrator hides the differences between the points of the circle.
constexpr double kLinearRangeVolts = 7.0;

const char* verdict(bool passed)
{
    return passed ? "Passed" : "Failed";
}

/// The rounds of the four searches at one frequency. The longer they take, the more they average and the less they
/// demand. The averaging counts go back at the end.
class Rounds : ScopeGuard {
public:
    Rounds(FirmwareInterface& fi, IqSearches& searches, const IqRevision& revision, IqFirstRound firstRound)
        : m_fi{fi},
          m_searches{searches},
          m_revision{revision},
          m_verbose{CalTestUtils::getFlagEnum(flag::LogfileEnable) == HIGH},
          m_active{firstRound.each()}
    {
        for (const IqCorrection each : kIqCorrections) {
            m_entryAverages[each] = searches[each].getMeasNumAverages();
        }
    }

    // The searches outlive this object and serve the next frequency, where doubled averages would
    // pile up. The tolerances need no such step, as the multiplier is applied in verify and is not
    // stored in the searches.
    ~Rounds()
    {
        for (const IqCorrection each : kIqCorrections) {
            m_searches[each].setMeasNumAverages(m_entryAverages[each]);
        }
    }

    bool verbose() const { return m_verbose; }
    bool exhausted() const { return m_number == kMostRounds; }

    /// Begins the next round and runs the searches that are still needed; false when one of them failed.
    bool search()
    {
        begin();
        bool ok = true;
        for (const IqCorrection each : kIqCorrections) {
            if (m_active[each]) {
                // A failed search does not stop the others in its round; the caller learns of it
                // when the round is over.
                ok &= searchAfresh(m_searches[each]);
            }
        }
        return ok;
    }

    /// Measures all four errors again; true when all are small enough.
    bool verify(IqFailureCounts& failures)
    {
        for (const IqCorrection each : kIqCorrections) {
            // With a tolerance of 0.014 and the first multiplier of 1.5, an error of 0.018 passes
            // and one of 0.021 or more does not. A reading that is not a number fails the
            // comparison too.
            const bool within = std::abs(m_searches[each].makeMeas()) < m_searches[each].getTolerance() * m_multiplier;
            // A correction that passed earlier is searched again if another search has since
            // pushed it out, and one that is within its limit rests for the next round.
            m_active[each] = !within;
            // This counts failed verifications, not failed frequencies: one stubborn correction
            // can add up to 25 at a single frequency.
            failures[each] += within ? 0 : 1;
        }
        const bool allDone = std::ranges::count(m_active, true) == 0;
        if (m_verbose) {
            logOutcome(allDone);
        }
        return allDone;
    }

private:
    void begin()
    {
        ++m_number;
        if (m_verbose) {
            logText(HIGH, "\n%-20s%d\n", "Loop Number: ", m_number);
        }
        // The count starts at 1, so the first doubling comes in round 5. Round 10 doubles both the
        // averages and the tolerance.
        if (m_number % kRoundsToDoubleAverages == 0) {
            doubleAverages();
        }
        if (m_number % kRoundsToDoubleTolerance == 0) {
            m_multiplier *= 2.0;
            logText(HIGH, "%-20s%*.*g\n", "Tolerance Mult: ", m_revision.multiplierLogWidth,
                    m_revision.multiplierLogDigits, m_multiplier);
        }
    }

    void doubleAverages()
    {
        constexpr PerCorrection<const char*> kLabels{
            "Num Quad Avgs: ", "Num Gain Avgs: ", "Num IOff Avgs: ", "Num QOff Avgs: "};
        for (const IqCorrection each : kIqCorrections) {
            const int averages = 2 * m_searches[each].getMeasNumAverages();
            m_searches[each].setMeasNumAverages(averages);
            logText(HIGH, "%-20s%d\n", kLabels[each], averages);
        }
    }

    void logOutcome(bool allDone) const
    {
        constexpr PerCorrection<const char*> kLabels{"Quad Delta: ", "Gain Delta: ", "IOff Delta: ", "QOff Delta: "};
        logText(HIGH, "\n%-20s%12d\n", "Loop Number: ", m_number);
        for (const IqCorrection each : kIqCorrections) {
            logText(HIGH, "%-20s%12.9g", kLabels[each], m_searches[each].getMeas());
            logText(HIGH, "%10s\n", verdict(!m_active[each]));
        }
        const PerCorrection<double> settings = m_searches.settings();
        logValue("Quad Setting: ", settings[IQ_QUAD]);
        logValue("Gain Setting: ", settings[IQ_GAIN]);
        logText(HIGH, "%-20s%12d\n", "I Gain Setting: ", static_cast<int>(m_fi.readLatch(bb::IQ_I_GAIN_DAC)));
        logText(HIGH, "%-20s%12d\n", "Q Gain Setting: ", static_cast<int>(m_fi.readLatch(bb::IQ_Q_GAIN_DAC)));
        logValue("IOff Setting: ", settings[IQ_I_OFFSET]);
        logValue("QOff Setting: ", settings[IQ_Q_OFFSET]);
        logText(HIGH, "%-20s%s\n", "ExitCriterion: ", verdict(allDone));
    }

    FirmwareInterface& m_fi;
    IqSearches& m_searches;
    const IqRevision& m_revision;
    bool m_verbose;
    PerCorrection<bool> m_active;
    PerCorrection<int> m_entryAverages{};
    int m_number = 0;
    double m_multiplier = 1.5; ///< above 1, because each search shifts the errors that the others have just nulled
};

// Leaves the modulator at the last point it measured. The next calIqRfOutputSingleFreq sets the
// diagonal itself before it measures.
void logCircle(MinimizeOffset_Iteration& alc, double scale)
{
    logText(HIGH, "\n%-40s\n", "IQ Circle Point Measured Results ");
    for (int point = 0; point < CIRCLE_CENTRE; ++point) {
        CalTestUtils::iqCirclePoint(point, 0, scale);
        logText(HIGH, "%-20s%d%s%12.9g\n", "IQ Circle Point ", point, ": ", alc.makeMeas());
    }
}

} // namespace

bool CalIq::calIqRfOutputSingleFreq(MinimizeOffset_Iteration& alc, IqSearches& searches, IqFailureCounts& failures,
                                    bool forceAlc, IqFirstRound firstRound, double scale)
{
    Rounds rounds{*m_fi, searches, m_revision, firstRound};
    // Set back to 1 at the end. There is no return in between, so a new early exit would have to
    // restore it as well.
    m_fi->setLatch(rf::ALC_SPEEDUP, 0);
    CalTestUtils::iqCirclePoint(CIRCLE_DIAGONAL, alc.getMeasDelayMsec(), scale);

    bool ok = calIqAlcSetup(alc, failures.alcFailures, forceAlc);
    bool allDone = false;
    while (ok && !allDone && !rounds.exhausted()) {
        ok = rounds.search();
        // Runs even after a failed search, so that the failure counts and the logged deltas cover
        // that round as well.
        allDone = rounds.verify(failures);
        if (!CalTestUtils::checkLimits(alc.makeMeas(), -kLinearRangeVolts, kLinearRangeVolts)) {
            // The round proves nothing, whether its searches failed or not.
            allDone = false;
            // Replaces the result of the searches: once the ALC is recovered, a search that failed
            // against the rail is forgiven and the loop goes on. If this was the last round, the
            // frequency still fails, since allDone is false.
            ok = calIqAlcSetup(alc, failures.alcFailures, false);
        }
    }

    if (rounds.verbose()) {
        logCircle(alc, scale);
    }
    if (!ok || !allDone) {
        const char* const reason =
            ok ? "All operations completed successfully, but the iteration\ntolerance criterion was not satisfied."
               : "A lower level iteration operation failed.";
        logError(qualified("calIqRfOutputSingleFreq").c_str(), "%s\n%s\n%-20s%16.15g",
                 "The IQ Adjustment failed at the current RF frequency.", reason,
                 "Frequency: ", m_fi->getOutputFrequency());
    }
    m_fi->setLatch(rf::ALC_SPEEDUP, 1);
    return ok && allDone;
}

bool CalIq::calIqAlcSetup(MinimizeOffset_Iteration& alc, int& failures, bool force)
{
    // The ALC is measured even when force is set; force only keeps a good reading from ending the
    // setup here.
    if (inAlcWorkingRange(alc.makeMeas()) && !force) {
        return true;
    }
    const AlcRecovery recovery = recoverAlcOffset(*m_fi, alc, qualified("calIqAlcSetup").c_str());
    // OutOfReach alone is counted, but any outcome other than Recovered returns false and so ends
    // the work at this frequency.
    if (recovery == AlcRecovery::OutOfReach) {
        ++failures;
    }
    return recovery == AlcRecovery::Recovered;
}

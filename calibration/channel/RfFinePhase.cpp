// The last phase of the channel correction. With the coarse correction in effect, the carrier rests on one segment
// after another while the ARB moves the tone across it, as modulation will. What ripple remains is added in.

#include "calibration/CalTones.h"
#include "calibration/channel/CalRFFlatness.h"
#include "calibration/channel/RfBand.h"
#include "framework/support/Latches.h"
#include "framework/utils/CalTestUtils.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kFirstCarrierHz = 1e9;

/// The points that are reached from one carrier. Their levels are relative to a reference tone of their own.
struct Segment {
    double referenceDbm = 0.0;
    double stitchDb = 0.0; ///< the reference point's correction, from the segment before
    double lowestDb = 100000.0;
    double highestDb = -100000.0;

    double correctionDb(double dbm) const { return (referenceDbm - dbm) + stitchDb; }
};

/// Serves all the bands, since the carrier stays from one to the next.
class FineSweep {
public:
    FineSweep(CalRFFlatness& cal, FirmwareInterface& fi, LogDetector& detector, CalRFFlatness::OffsetSearch& search)
        : m_cal{cal}, m_fi{fi}, m_detector{detector}, m_search{search}
    {}

    /// Refines the band's coarse magnitudes in place.
    bool run(const RfBand& band, std::span<double> magnitudes)
    {
        m_ok = true;
        m_lastCorrectionDb = 0.0;
        for (int point = 0; point < band.points && !CalTestUtils::getAbortStatus(); ++point) {
            refine(band, point, magnitudes[point]);
            CalTestUtils::incPercentComplete();
        }
        logExtremes();
        return m_ok;
    }

private:
    void refine(const RfBand& band, int point, double& magnitude)
    {
        const double hz = band.pointHz(point);
        const RfBand::Tuning tuning = band.tuningFor(hz, m_carrierHz);
        if (tuning.leavesSegment) {
            logExtremes();
        }
        const bool retuned = moveCarrier(band, tuning.carrierHz);
        const bool crossover = retuned && point > 0;
        if (point == 0) {
            beginSegment(band.withinLimits(tuning.carrierHz + RfBand::kReachHz), 0.0);
        } else if (crossover) {
            beginSegment(band.pointHz(point - 1), m_lastCorrectionDb);
        }

        moveTone(tuning.offsetHz);
        const double dbm = m_detector.measPowerDb(band.detectorHz(hz));
        const double correctionDb = m_segment.correctionDb(dbm);
        if (crossover) {
            checkCrossover(correctionDb);
        }
        note(correctionDb);

        const double coarseDb = CalTestUtils::linearToDb(magnitude, false);
        magnitude = CalTestUtils::dbToLinear(coarseDb + correctionDb, false);
        logText(MEDIUM, "%f\t%f\t\t%f\t\t%f\t\t%f\t%f\n", hz / 1e6, dbm, coarseDb, correctionDb,
                coarseDb + correctionDb, m_segment.stitchDb);
    }

    /// False when it is there already.
    bool moveCarrier(const RfBand& band, double hz)
    {
        if (m_carrierSet && hz == m_carrierHz) {
            return false;
        }
        m_cal.setCarrier(m_detector, hz, band.levelStepDb());
        m_carrierHz = hz;
        m_carrierSet = true;
        logText(MEDIUM, "\nSegment CW Frequency: %f\n", hz);
        return true;
    }

    void moveTone(double offsetHz)
    {
        m_ok &= CalRFFlatness::setToneOffset(offsetHz);
        awaitCommands(m_fi);
    }

    void beginSegment(double referenceHz, double stitchDb)
    {
        moveTone(referenceHz - m_carrierHz);
        m_fi.delayMsec(10);
        m_ok &= m_cal.powerSearch(m_search);
        awaitCommands(m_fi);
        m_segment = {.referenceDbm = m_cal.settledPowerDb(m_detector, referenceHz), .stitchDb = stitchDb};
        logText(MEDIUM, "Segment Reference Frequency: %f\n", referenceHz);
        logText(MEDIUM, "Segment Reference Power: %f\n", m_segment.referenceDbm);
    }

    void checkCrossover(double correctionDb)
    {
        constexpr double kLargestStepDb = 0.4;
        if (!(std::abs(m_lastCorrectionDb - correctionDb) <= kLargestStepDb)) {
            logError("CalRFFlatness::measRfFineFlatness", "Segment Crossover Correction magnitude violation.");
            m_ok = false;
        }
    }

    void note(double correctionDb)
    {
        m_lastCorrectionDb = correctionDb;
        m_segment.lowestDb = std::min(m_segment.lowestDb, correctionDb);
        m_segment.highestDb = std::max(m_segment.highestDb, correctionDb);
    }

    void logExtremes() const
    {
        logText(HIGH, "Segment Fine Correction Min: %f\n", m_segment.lowestDb);
        logText(HIGH, "Segment Fine Correction Max: %f\n", m_segment.highestDb);
    }

    CalRFFlatness& m_cal;
    FirmwareInterface& m_fi;
    LogDetector& m_detector;
    CalRFFlatness::OffsetSearch& m_search;
    double m_carrierHz = kFirstCarrierHz;
    bool m_carrierSet = false; ///< by a segment, and so together with its power
    Segment m_segment;
    double m_lastCorrectionDb = 0.0;
    bool m_ok = true;
};

} // namespace

bool CalRFFlatness::measRfFineFlatness(LogDetector& detector, OffsetSearch& search)
{
    logText(MEDIUM, "\n******* RF Fine Flatness Calibration *******\n");
    RfBandPlan plan{RfBandPlan::Pass::Fine};
    bool ok = plan.load();

    ok &= startDcTone();
    m_fi->setOutputFrequency(kFirstCarrierHz);
    ok &= setChannelCorrection(true);
    m_fi->setLatch(rf::ALC_OPEN_LOOP_H, 1);
    awaitCommands(*m_fi);

    // A band above the source's range keeps its magnitudes, and gets the phases that go with them.
    FineSweep sweep{*this, *m_fi, detector, search};
    while (const auto band = plan.next()) {
        const bool inRange = plan.isInRange(*band);
        RfCorrection correction{*band};
        CalArrayBase& magnitudes = correction.magnitudes;
        const bool usable =
            (inRange ? magnitudes.readExactly(band->points) : magnitudes.read()) && areMagnitudes(magnitudes.values());
        logText(MEDIUM, "\nRF Fine Flatness Calibration\n");
        logText(MEDIUM, "%s\n", band->indexName().c_str());
        ok &= usable && (!inRange || sweep.run(*band, magnitudes.values()));
        CalTestUtils::checkInstErrors(); // logged, but no part of the verdict
        ok = ok && !CalTestUtils::getAbortStatus() && correction.writeWithPhases();
    }

    m_fi->setLatch(rf::ALC_OPEN_LOOP_H, 0);
    setToneOffset(0.0);
    setChannelCorrection(false);
    m_fi->sendScpi("DIAG:DM:INT:CHAN:CORR:FREQ:STATE OFF", -1);
    removeCalTones(*m_fi);
    return conclude(ok && plan.isComplete(), "measRfFineFlatness passStatus: Passed",
                    "measRfFineFlatness passStatus: Failed");
}

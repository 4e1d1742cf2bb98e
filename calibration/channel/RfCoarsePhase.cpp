// The second phase of the channel correction: the synthesizer steps through each band, up and down again, and every
// point's level is held against that of the band's centre.

#include "calibration/CalTones.h"
#include "calibration/channel/CalRFFlatness.h"
#include "calibration/channel/RfBand.h"
#include "framework/support/Latches.h"
#include "framework/utils/CalTestUtils.h"

#include <cmath>

namespace {

/// One band. Nothing but the synthesizer and the IQ path moves during its sweeps, so the level shows the ripple.
class CoarseSweep {
public:
    CoarseSweep(CalRFFlatness& cal, FirmwareInterface& fi, LogDetector& detector, const CalRFFlatness::IqCalData& iq,
                const RfBand& band)
        : m_cal{cal}, m_fi{fi}, m_detector{detector}, m_iq{iq}, m_band{band}
    {}

    // Goes on after a failed step, so that the log covers the whole band, and reports the failure
    // at the end. An abort ends both loops without counting as a failure here; the caller asks for
    // it.
    bool run(CalRFFlatness::OffsetSearch& search, std::span<double> magnitudes)
    {
        takeReference(search);
        for (int point = 0; point < m_band.points && !CalTestUtils::getAbortStatus(); ++point) {
            measureRising(point, magnitudes[point]);
            CalTestUtils::incPercentComplete();
        }
        // Each point's two readings lie evenly about the turn at the top, so a steady drift of the
        // level adds about the same to every point's mean instead of tilting the curve.
        for (int point = m_band.points - 1; point >= 0 && !CalTestUtils::getAbortStatus(); --point) {
            repeatFalling(point, magnitudes[point]);
            CalTestUtils::incPercentComplete();
        }
        return m_ok;
    }

private:
    void takeReference(CalRFFlatness::OffsetSearch& search)
    {
        const double hz = m_band.centreHz();
        const double midVDbm = m_cal.setCarrier(m_detector, hz, m_band.levelStepDb());
        awaitCommands(m_fi);
        m_fi.delayMsec(10);
        // Done once for the band, before the reference: moving the offset between points would
        // shift the level that they are compared with.
        m_ok &= m_cal.powerSearch(search);
        m_referenceDbm = m_cal.settledPowerDb(m_detector, hz);
        logText(MEDIUM, "\nMidBandFreq: %f\tmidVernPower: %f\tRefPower: %f\n", hz / 1e6, midVDbm, m_referenceDbm);
        logText(HIGH, "Freq (MHz)\tMeasPower (dB)\tCorrection (dB)\tCorrection (Mag)\n");
    }

    void measureRising(int point, double& magnitude)
    {
        tuneTo(point);
        if (point == 0) {
            m_fi.delayMsec(500); // after the long jump from the centre
        }
        const double dbm = read(point);
        magnitude = correctionFor(dbm);
        log(point, dbm, magnitude);
    }

    void repeatFalling(int point, double& magnitude)
    {
        constexpr double kRepeatability = 0.2;
        tuneTo(point);
        const double dbm = read(point);
        log(point, dbm, magnitude);

        const double repeat = correctionFor(dbm);
        magnitude = (magnitude + repeat) * 0.5;
        // The magnitude is the mean by now, so the limit lets the first correction be 0.6 to 1.4
        // times the repeat: 1.3 and 1.0 give 1.15, which is off by 0.15 and passes. Negated, the
        // test also fails a NaN.
        if (!(std::abs((magnitude - repeat) / repeat) <= kRepeatability)) {
            logError("CalRFFlatness::measRfFlatness", "RF Magnitude Correction data unrepeatable at %f MHz",
                     m_band.pointHz(point) / 1e6);
            m_ok = false;
        }
    }

    void tuneTo(int point)
    {
        const double hz = m_band.pointHz(point);
        m_cal.preFreqChange();
        m_ok &= CalTestUtils::setSynthFreq(hz, m_band.isHeterodyne());
        // Past the band's limits the synthesizer goes to the point itself, but the IQ path stays
        // set for the nearest limit, so the point is still measured through this band's path.
        m_ok &= m_cal.setIqSystem(m_band.withinLimits(hz), m_iq);
        m_cal.postFreqChange();
        awaitCommands(m_fi);
    }

    double read(int point) { return m_detector.measPowerDb(m_band.detectorHz(m_band.pointHz(point))); }
    // A point that reads low gets a factor above 1: 2 dB below the reference gives about 1.26.
    double correctionFor(double dbm) const { return CalTestUtils::dbToLinear(m_referenceDbm - dbm, false); }

    void log(int point, double dbm, double magnitude) const
    {
        const double mhz = m_band.pointHz(point) / 1e6;
        const double correctionDb = m_referenceDbm - dbm;
        logText(HIGH, "%f\t%f\t\t%f\t\t%f\n", mhz, dbm, correctionDb, magnitude);
        // The reference was taken here, so anything but 0 dB is what the level has changed by
        // since.
        if (point == m_band.centrePoint()) {
            logText(MEDIUM, "Mid Band Freq: %f\tFlatness correction error (dB):  %f\n", mhz, correctionDb);
        }
    }

    CalRFFlatness& m_cal;
    FirmwareInterface& m_fi;
    LogDetector& m_detector;
    const CalRFFlatness::IqCalData& m_iq;
    const RfBand& m_band;
    double m_referenceDbm = 0.0;
    bool m_ok = true;
};

} // namespace

bool CalRFFlatness::measRfFlatness(LogDetector& detector, const IqCalData& iq, OffsetSearch& search)
{
    logText(MEDIUM, "\n******* RF Coarse Flatness Calibration *******\n");
    RfBandPlan plan{RfBandPlan::Pass::Coarse};
    bool ok = plan.load();

    ok &= startDcTone();
    // A stored correction left on would flatten the very ripple that is to be measured.
    ok &= setChannelCorrection(false);
    m_fi->setLatch(rf::ALC_OPEN_LOOP_H, 1);
    awaitCommands(*m_fi);

    // After a failure the later bands are still measured, for the log, but not written.
    while (const auto band = plan.next()) {
        logText(MEDIUM, "\nRF Coarse Flatness Calibration\n");
        logText(MEDIUM, "%s\n", band->indexName().c_str());
        // A band centred above the source's range keeps its stored arrays and does not spoil the
        // verdict, since the plan has counted it.
        if (plan.isInRange(*band)) {
            RfCorrection correction{*band};
            // The size is set first, because the sweep writes through the span that depends on it.
            ok &= correction.magnitudes.setSize(band->points) &&
                  CoarseSweep{*this, *m_fi, detector, iq, *band}.run(search, correction.magnitudes.values());
            CalTestUtils::checkInstErrors(); // logged, but no part of the verdict
            ok = ok && !CalTestUtils::getAbortStatus() && correction.writeWithPhases();
        }
    }

    m_fi->setLatch(rf::ALC_OPEN_LOOP_H, 0);
    m_fi->sendScpi("POW:ATT:AUTO ON", -1);
    setToneOffset(0.0);
    removeCalTones(*m_fi);
    // An abort or an unusable band ends the loop early; isComplete makes that a failure.
    return conclude(ok && plan.isComplete(), "measRfFlatness passStatus: Passed", "measRfFlatness passStatus: Failed");
}

// The first phase of the channel correction: the log detector's voltage and slope at each point of the chain grid.

#include "calibration/channel/CalRFFlatness.h"
#include "framework/support/AskNumber.h"
#include "framework/support/Latches.h"
#include "framework/utils/CalTestUtils.h"

#include <cmath>

namespace {

constexpr const char* kWhere = "CalRFFlatness::measAbusSensitivity";

bool isUsableSensitivity(double hz, double voltsPerDb)
{
    constexpr double kJudgedAboveHz = 5e6;
    // Even where it is not judged, readings are divided by it.
    const bool usable = hz > kJudgedAboveHz ? CalTestUtils::checkLimits(voltsPerDb, 0.004, 0.008)
                                            : std::isfinite(voltsPerDb) && voltsPerDb != 0.0;
    if (!usable) {
        logError(kWhere, "ALC Log Det Sensitivity out of allowable range.");
    }
    return usable;
}

// Goes up the grid once and edits the detector's arrays in place: a point in range is tuned to,
// one that repeats or lies just above is moved, and the tail beyond copies its predecessor. A
// failed point clears the flag, but the sweep goes on.
class ChainSweep {
public:
    ChainSweep(CalRFFlatness& cal, FirmwareInterface& fi, LogDetector& detector, double maxHz)
        : m_cal{cal}, m_fi{fi}, m_detector{detector}, m_maxHz{maxHz}
    {}

    bool run()
    {
        // Every later point may lean on the one before it, so the first must be one that can be
        // tuned to. Being above zero, it also differs from the initial m_lastSetHz, which keeps
        // tuneTo from looking at point -1.
        if (!(m_detector.chainHz[0] > 0.0 && m_detector.chainHz[0] <= m_maxHz)) {
            logError(kWhere, "The first point of the chain grid lies outside the source's range.\n");
            return false;
        }
        bool measuring = true;
        for (int i = 0; i < m_detector.chainHz.size() && !CalTestUtils::getAbortStatus(); ++i) {
            if (!tuneTo(i)) {
                copyPrevious(i);
                measuring = false;
            } else if (measuring) {
                m_ok &= measure(i);
            } else {
                logError(kWhere, "The chain grid falls back into the source's range.\n");
                m_ok = false;
            }
            // For a copied point the outer voltages are still those of the last measurement.
            logText(HIGH, "%f\t%f\t%f\t%f\t%f\t%f\n", m_detector.chainHz[i] / 1e6, m_detector.midVPowerDbm[i],
                    m_lowerVolts, m_detector.midVVolts[i], m_upperVolts, m_detector.voltsPerDb[i]);
            CalTestUtils::incPercentComplete();
        }
        return m_ok;
    }

private:
    /// A point that repeats, or lies above the source's range, is moved to just above the one before it: the flatness
    /// bands run past the range, and the synthesizer can follow them a little way. False beyond that.
    bool tuneTo(int i)
    {
        constexpr double kMoveHz = 5e6;
        constexpr double kMovableAboveMaxHz = 55e6;
        double& hz = m_detector.chainHz[i];
        double& dbm = m_detector.midVPowerDbm[i];

        // m_lastSetHz keeps the last frequency tuned to here, not a moved one, so three points at
        // 1000 MHz become 1000, 1005 and 1010 MHz.
        if (hz != m_lastSetHz && hz <= m_maxHz) {
            m_cal.preFreqChange();
            m_fi.setOutputFrequency(hz);
            m_cal.postFreqChange();
            m_fi.setOutputPower(dbm);
            m_lastSetHz = hz;
            m_lastSetDbm = dbm;
            return true;
        }
        // With a range up to 6000 MHz and a point there, higher points that follow go to 6005,
        // 6010 and on to 6060 MHz; the next finds its predecessor above 6055 MHz and is refused.
        if (m_detector.chainHz[i - 1] > m_maxHz + kMovableAboveMaxHz) {
            return false;
        }
        hz = m_detector.chainHz[i - 1] + kMoveHz;
        dbm = m_lastSetDbm;
        m_cal.preFreqChange();
        m_ok &= CalTestUtils::setSynthFreq(hz, false);
        m_cal.postFreqChange();
        return true;
    }

    // Fills the tail with equal points, so that the arrays keep their length and no slope is left
    // at its initial zero for want of a measurement.
    void copyPrevious(int i)
    {
        m_detector.chainHz[i] = m_detector.chainHz[i - 1];
        m_detector.midVPowerDbm[i] = m_detector.midVPowerDbm[i - 1];
        m_detector.midVVolts[i] = m_detector.midVVolts[i - 1];
        m_detector.voltsPerDb[i] = m_detector.voltsPerDb[i - 1];
    }

    bool measure(int i)
    {
        constexpr double kSwingDb = 6.0;
        m_fi.setOutputPower(m_detector.midVPowerDbm[i] + kSwingDb);
        m_upperVolts = m_detector.voltage.makeMeas();
        m_fi.setOutputPower(m_detector.midVPowerDbm[i] - kSwingDb);
        m_lowerVolts = m_detector.voltage.makeMeas();

        // The middle is not read but taken from the ends, as the detector is treated as a straight
        // line. 0.536 V and 0.464 V give 0.5 V, and 0.072 V over 12 dB, which is 0.006 V per dB.
        m_detector.midVVolts[i] = (m_upperVolts + m_lowerVolts) * 0.5;
        m_detector.voltsPerDb[i] = (m_upperVolts - m_lowerVolts) / (2.0 * kSwingDb);
        return isUsableSensitivity(m_detector.chainHz[i], m_detector.voltsPerDb[i]);
    }

    CalRFFlatness& m_cal;
    FirmwareInterface& m_fi;
    LogDetector& m_detector;
    double m_maxHz;
    double m_lastSetHz = 0.0;
    double m_lastSetDbm = 0.0;
    double m_lowerVolts = 0.0;
    double m_upperVolts = 0.0;
    bool m_ok = true;
};

} // namespace

bool CalRFFlatness::measAbusSensitivity(LogDetector& detector)
{
    const auto maxHz = askMaxFrequency();
    logText(HIGH, "\n******* Abus Sensitivity Calibration *******\n");
    logText(HIGH, "Freq (MHz)\tMidV (dB)\tMidV-d (V)\tMidV (V)\tMidV+d (V)\tSens V/dB\n");

    // With the attenuator held, the whole swing of 6 dB either way shows at the detector; a
    // switching attenuator could take up part of it.
    m_fi->sendScpi("POW:ATT:AUTO OFF", -1);
    const bool measured = maxHz && ChainSweep{*this, *m_fi, detector, *maxHz}.run();
    m_fi->setLatch(rf::ALC_SPEEDUP, 1);
    m_fi->sendScpi("POW:ATT:AUTO ON", -1);

    CalTestUtils::checkInstErrors(); // what the sweep queued is logged, but does not count
    // The sweep does not report an abort, which leaves points unmeasured, so it is asked for here.
    const bool passed = !CalTestUtils::checkInstErrors() && measured && !CalTestUtils::getAbortStatus();
    logText(LOW, "\n%s\n",
            passed ? "measAbusSensitivity passStatus: Passed" : "measAbusSensitivity passStatus: Failed");
    return passed;
}

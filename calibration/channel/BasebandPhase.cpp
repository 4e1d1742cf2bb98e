// The third phase of the channel correction: at one carrier, a single tone steps through the bandwidth of the I path
// and of the Q path. A coarse pass measures the bare paths, and a fine pass what remains with that result in effect.

#include "calibration/CalTones.h"
#include "calibration/channel/CalRFFlatness.h"
#include "calibration/channel/SpectrumTransforms.h"
#include "framework/support/Latches.h"
#include "framework/utils/CalTestUtils.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kCarrierHz = 2.19e9;
constexpr double kLevelStepDb = -5.0;
/// Stands in for the points below it, down to DC: the detector would follow a slower tone's envelope.
constexpr double kLowestToneHz = 2e6;
constexpr int kMostPoints = 100;

constexpr const char* kStoredCorrectionOut = "DIAG:FMWR:TEST 118,2,0";
constexpr const char* kStoredCorrectionIn = "DIAG:FMWR:TEST 118,3,0";

struct Pass {
    bool refines;
    const char* correctionCommand;
    int loopSettleMsec;
    int toneSettleMsec;
    const char* title;
};

constexpr Pass kCoarse{.refines = false,
                       .correctionCommand = kStoredCorrectionOut,
                       .loopSettleMsec = 1000,
                       .toneSettleMsec = 10,
                       .title = "Baseband Magnitude and Phase Corrections Coarse -"};
constexpr Pass kFine{.refines = true,
                     .correctionCommand = kStoredCorrectionIn,
                     .loopSettleMsec = 1500,
                     .toneSettleMsec = 20,
                     .title = "Baseband Magnitude and Phase Corrections Fine  -"};

/// The points run from DC. The index array's start only labels them in the log.
struct Grid {
    double startHz;
    double stepHz;
    int points;

    double toneHz(int point) const { return std::max(point * stepHz, kLowestToneHz); }
    double labelMhz(int point) const { return (startHz + point * stepHz) / 1e6; }
};

std::optional<Grid> readGrid()
{
    CalArray<3> index{bb_array::IQ_FLATNESS_INDEX};
    if (!index.readFrequencies(3)) {
        return std::nullopt;
    }
    const double stepHz = index[2];
    const double steps = index[1] / stepHz;
    if (!(stepHz > 0.0 && steps >= 1.0 && steps < kMostPoints)) {
        logError("CalRFFlatness::measBbFlatness", "The grid is not 2 to %d points, a positive step apart: %s\n",
                 kMostPoints, index.name());
        return std::nullopt;
    }
    return Grid{.startHz = index[0], .stepHz = stepHz, .points = toInt(steps) + 1};
}

/// The I or the Q path.
struct Path {
    /// With room for the curve's other side.
    using Curve = CalArray<2 * kMostPoints>;

    char letter;
    Curve magnitudes;
    Curve phases;
};

void keepUpperHalf(std::span<double> twoSided)
{
    std::ranges::copy(twoSided.subspan(twoSided.size() / 2), twoSided.begin());
}

/// Turns corrections in dB into magnitudes relative to DC, and derives their phases. A real signal's response is
/// symmetric about DC, and the phase approximation needs both sides.
bool shape(Path& path, int points)
{
    const int bothSides = 2 * points - 1;
    if (points < 2 || !path.magnitudes.setSize(bothSides) || !path.phases.setSize(bothSides)) {
        return false;
    }
    shiftAndSymetricMirror(path.magnitudes.values(), points);
    convertDBmToVrms(path.magnitudes.values());
    normalizeToCenter(path.magnitudes.values());
    const bool derived = phaseApproximation(path.magnitudes.values(), path.phases.values());
    keepUpperHalf(path.magnitudes.values());
    keepUpperHalf(path.phases.values());
    return path.magnitudes.setSize(points) && path.phases.setSize(points) && derived;
}

class BasebandSweep {
public:
    BasebandSweep(CalRFFlatness& cal, FirmwareInterface& fi, LogDetector& detector, const Grid& grid)
        : m_cal{cal}, m_fi{fi}, m_detector{detector}, m_grid{grid}
    {}

    /// True when the results may be written.
    bool run(const Pass& pass, CalRFFlatness::OffsetSearch& search)
    {
        m_ok = true;
        setUp(pass, search);
        const int points = measure(pass);
        m_ok &= shape(m_i, points);
        m_ok &= shape(m_q, points);
        logCorrections(pass, points);
        return !CalTestUtils::checkInstErrors() && m_ok && !CalTestUtils::getAbortStatus();
    }

    bool writeAll() const
    {
        return write(m_i.magnitudes) && write(m_i.phases) && write(m_q.magnitudes) && write(m_q.phases);
    }
    bool writeMagnitudes() const { return write(m_i.magnitudes) && write(m_q.magnitudes); }

private:
    static bool write(const Path::Curve& curve) { return curve.write(CalArrayBase::Resize::Yes); }

    void setUp(const Pass& pass, CalRFFlatness::OffsetSearch& search)
    {
        m_cal.setCarrier(m_detector, kCarrierHz, kLevelStepDb);
        m_fi.setLatch(rf::ALC_OPEN_LOOP_H, 1);
        if (!pass.refines) {
            m_ok &= CalRFFlatness::setToneOffset(0.0);
        }
        m_ok &= CalRFFlatness::setChannelCorrection(false);
        m_ok &= CalTestUtils::writeScpiSource(pass.correctionCommand);
        m_ok &= CalRFFlatness::setChannelCorrection(true);

        play(m_i, kLowestToneHz, 10);
        m_ok &= m_cal.powerSearch(search);
        m_detector.measPowerDb(kCarrierHz);
        m_fi.delayMsec(pass.loopSettleMsec);
    }

    /// Gives the number of points that were measured before any abort.
    int measure(const Pass& pass)
    {
        logText(HIGH, "\nbbFreq (MHz)\tiMag (dB)\tqMag (dB)\n");
        int point = 0;
        for (; point < m_grid.points && !CalTestUtils::getAbortStatus(); ++point) {
            const double iDb = measurePoint(pass, m_i, point);
            const double qDb = measurePoint(pass, m_q, point);
            logText(HIGH, "%f\t\t%f\t\t%f\n", m_grid.labelMhz(point), iDb, qDb);
            CalTestUtils::incPercentComplete();
        }
        return point;
    }

    /// Leaves the point's whole correction, in dB, in the path's magnitudes, and gives this pass's share of it.
    double measurePoint(const Pass& pass, Path& path, int point)
    {
        play(path, m_grid.toneHz(point), pass.toneSettleMsec);
        const double correctionDb = -m_detector.measPowerDb(kCarrierHz);
        const double inEffectDb = pass.refines ? CalTestUtils::linearToDb(path.magnitudes[point], false) : 0.0;
        path.magnitudes[point] = inEffectDb + correctionDb;
        return correctionDb;
    }

    void play(const Path& path, double hz, int settleMsec)
    {
        m_ok &=
            path.letter == 'I' ? writeSource("RAD:ARB:GPL:TONE I, %f", hz) : writeSource("RAD:ARB:GPL:TONE Q, %f", hz);
        awaitCommands(m_fi);
        m_fi.delayMsec(settleMsec);
    }

    void logCorrections(const Pass& pass, int points) const
    {
        logText(MEDIUM, "\n%s\n", pass.title);
        logText(MEDIUM, "\nbbFreq (MHz)\tiMag (Mag)\tiPhase (Rad)\tqMag (Mag)\tqPhase (rad)\n");
        for (int point = 0; point < points; ++point) {
            logText(MEDIUM, "%f\t\t%f\t\t%f\t\t%f\t\t%f\n", m_grid.labelMhz(point), m_i.magnitudes[point],
                    m_i.phases[point], m_q.magnitudes[point], m_q.phases[point]);
        }
    }

    CalRFFlatness& m_cal;
    FirmwareInterface& m_fi;
    LogDetector& m_detector;
    Grid m_grid;
    Path m_i{'I', Path::Curve{bb_array::I_FLATNESS_MAGNITUDE}, Path::Curve{bb_array::I_FLATNESS_PHASE}};
    Path m_q{'Q', Path::Curve{bb_array::Q_FLATNESS_MAGNITUDE}, Path::Curve{bb_array::Q_FLATNESS_PHASE}};
    bool m_ok = true;
};

} // namespace

bool CalRFFlatness::measBbFlatness(LogDetector& detector, OffsetSearch& search)
{
    constexpr const char* kPassed = "measBbFlatness passStatus: Passed";
    constexpr const char* kFailed = "measBbFlatness passStatus: Failed";
    logText(MEDIUM, "\n******* Baseband Flatness Calibration *******\n");
    const auto grid = readGrid();
    if (!grid) {
        return conclude(false, kPassed, kFailed);
    }

    BasebandSweep sweep{*this, *m_fi, detector, *grid};
    const bool coarsePassed =
        conclude(sweep.run(kCoarse, search) && sweep.writeAll(), kPassed, "measBbFlatness Coarse passStatus: Failed");
    // The fine pass runs in any case. The phases stay those of the coarse one.
    const bool finePassed = sweep.run(kFine, search) && coarsePassed && sweep.writeMagnitudes();

    m_fi->setLatch(rf::ALC_OPEN_LOOP_H, 0);
    m_fi->sendScpi(kStoredCorrectionIn, -1);
    setChannelCorrection(false);
    removeCalTones(*m_fi);
    return conclude(finePassed, kPassed, kFailed);
}

#include "framework/measure/IqSignal_Dac_Setting.h"
#include "framework/measure/Meas.h"
#include "framework/support/Hardware.h"
#include "framework/support/Latches.h"
#include "framework/utils/CalTestUtils.h"

#include <numbers>

namespace {

constexpr double kFullScale = 32767.0;
constexpr double kMinScale = 0.01;
constexpr double kMaxScale = 1.0;

enum class First { I, Q };

/// Coordinates as fractions of the radius, and the latch that is written first.
struct CirclePoint {
    double i;
    double q;
    First first;
};

constexpr double kDiagonal = std::numbers::sqrt2 * 0.5;

constexpr std::array<CirclePoint, 10> kCirclePoints{{
    {1.0, 0.0, First::Q},
    {kDiagonal, kDiagonal, First::I},
    {0.0, 1.0, First::I},
    {-kDiagonal, kDiagonal, First::Q},
    {-1.0, 0.0, First::Q},
    {-kDiagonal, -kDiagonal, First::I},
    {0.0, -1.0, First::I},
    {kDiagonal, -kDiagonal, First::Q},
    {0.0, 0.0, First::I},
    {0.3162, 0.0, First::I},
}};

int dataCode(double sample)
{
    return toInt(IqSignal_Dac_Setting::codeOf(CalTestUtils::pround(sample, 0)));
}

/// One walk round the circle. It goes by way of the points between two readings, never across the origin, so that the
/// ALC loop does not see the carrier drop out.
class CircleWalk {
public:
    CircleWalk(Meas& meas, double minLimit, double maxLimit, double scale)
        : m_meas{meas}, m_minLimit{minLimit}, m_maxLimit{maxLimit}, m_scale{scale}
    {}

    void moveThrough(std::initializer_list<int> points) const
    {
        FirmwareInterface& fi = *CalTestUtils::getFirmwareInterface();
        fi.setLatch(rf::ALC_INT_GATE_HOLD, 0);
        for (const int point : points) {
            CalTestUtils::iqCirclePoint(point, 0, m_scale);
        }
        // Must be back at 1 before readAfter takes its reading.
        fi.setLatch(rf::ALC_INT_GATE_HOLD, 1);
    }

    /// The reading at the last of the points.
    double readAfter(std::initializer_list<int> points)
    {
        moveThrough(points);
        const double reading = m_meas.makeMeas();
        // Once false, this stays false for the rest of the walk, but the remaining readings are
        // still taken.
        m_inRange &= CalTestUtils::checkLimits(reading, m_minLimit, m_maxLimit);
        return reading;
    }

    void reportRange(const char* where) const
    {
        if (!m_inRange) {
            logError(where, "Measurement range violation.");
        }
    }

private:
    Meas& m_meas;
    double m_minLimit;
    double m_maxLimit;
    double m_scale;
    bool m_inRange = true;
};

} // namespace

// A scale out of range is logged and clipped, not refused; NaN becomes the minimum because it
// fails the comparison. The result tells only whether the point exists, and with false no latch is
// written.
bool CalTestUtils::iqCirclePoint(int point, int waitMsec, double scale)
{
    if (!checkLimits(scale, kMinScale, kMaxScale)) {
        logError("CalTestUtils::iqCirclePoint", "IQ circle scale factor out of range.");
        scale = scale > kMaxScale ? kMaxScale : kMinScale;
    }
    if (point < 0 || point >= std::ssize(kCirclePoints)) {
        return false;
    }

    // At scale 0.5 the radius is 16383.5, so point 1 asks for 11584.88 on both axes and is rounded
    // to 11585.
    const double radius = kFullScale * scale;
    const CirclePoint& place = kCirclePoints[point];
    const LatchWrite i{bb::ARB_I_DATA, dataCode(radius * place.i)};
    const LatchWrite q{bb::ARB_Q_DATA, dataCode(radius * place.q)};
    setLatches(*m_fi, place.first == First::I ? std::array{i, q} : std::array{q, i});
    if (waitMsec > 0) {
        m_fi->delayMsec(waitMsec);
    }
    return true;
}

double CalTestUtils::iqIOffsetDeltaMeas(Meas& meas, double minLimit, double maxLimit, double scale, bool sum)
{
    CircleWalk walk{meas, minLimit, maxLimit, scale};
    const double m0 = walk.readAfter({0});
    const double m4 = walk.readAfter({1, 3, 4});
    walk.moveThrough({5, 7});
    walk.reportRange("CalTestUtils::iqIOffsetDeltaMeas");
    return sum ? m0 + m4 : m0 - m4;
}

double CalTestUtils::iqQOffsetDeltaMeas(Meas& meas, double minLimit, double maxLimit, double scale, bool sum)
{
    CircleWalk walk{meas, minLimit, maxLimit, scale};
    const double m2 = walk.readAfter({2});
    const double m6 = walk.readAfter({3, 5, 6});
    walk.moveThrough({7});
    walk.reportRange("CalTestUtils::iqQOffsetDeltaMeas");
    return sum ? m2 + m6 : m2 - m6;
}

double CalTestUtils::iqGainImbDeltaMeas(Meas& meas, double minLimit, double maxLimit, double scale)
{
    CircleWalk walk{meas, minLimit, maxLimit, scale};
    const double m0 = walk.readAfter({0});
    const double m2 = walk.readAfter({1, 2});
    const double m4 = walk.readAfter({3, 4});
    const double m6 = walk.readAfter({5, 6});
    walk.moveThrough({7});
    walk.reportRange("CalTestUtils::iqGainImbDelta");
    // A shift that raises one end of an axis and lowers the other cancels in each sum. Readings m0
    // = 5.2, m4 = 4.8, m2 = 5.5 and m6 = 5.3 give 10.8 - 10.0 = 0.8.
    return (m2 + m6) - (m0 + m4);
}

double CalTestUtils::iqQuadImbDeltaMeas(Meas& meas, double minLimit, double maxLimit, double scale)
{
    CircleWalk walk{meas, minLimit, maxLimit, scale};
    const double m1 = walk.readAfter({1});
    const double m3 = walk.readAfter({3});
    const double m5 = walk.readAfter({5});
    const double m7 = walk.readAfter({7});
    walk.reportRange("CalTestUtils::iqQuadImbDeltaMeas");
    return (m1 + m5) - (m3 + m7);
}

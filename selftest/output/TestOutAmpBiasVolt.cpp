/*
 * Records the gate bias of one of two sets of amplifiers, chosen by the output section fitted, and
 * then the level loop's temperature sensor referred to 25 C. The high-band points are left out
 * when there is no high band. RF_PULSE_MOD_MUX is the only latch set here, and so the only one in
 * the saved list.
 */
#include "selftest/output/TestOutAmpBiasVolt.h"

#include "framework/support/Latches.h"
#include "selftest/output/OutputLoop.h"
#include "selftest/pattern/PointRecords.h"
#include "selftest/pattern/SavedState.h"

namespace {

constexpr std::array latchList{rf::RF_PULSE_MOD_MUX};

constexpr PointRecord kEarlierLowBand[] = {
    {0, "LB Amp 3 Gate Bias", "RF: RF_LB3_GATE"},
};

constexpr PointRecord kEarlierHighBand[] = {
    {1, "HB Amp 0 Gate Bias", "RF: RF_HB0_GATE"}, {2, "HB Amp 1 Gate Bias", "RF: RF_HB1_GATE"},
    {3, "HB Amp 2 Gate Bias", "RF: RF_HB2_GATE"}, {4, "HB Amp 3 Gate Bias", "RF: RF_HB3_GATE"},
    {5, "HB Amp 4 Gate Bias", "RF: RF_HB4_GATE"},
};

// Records 0 to 5 belong to the earlier section and 7 to 12 to the later one, while 6 is common to
// both. RF_LB3_GATE therefore appears under two numbers, 0 and 9.
constexpr PointRecord kLaterLowBand[] = {
    {7, "LB Amp 1 Gate Bias", "RF: RF_LB1_GATE"},
    {8, "LB Amp 2 Gate Bias", "RF: RF_LB2_GATE"},
    {9, "LB Amp 3 Gate Bias", "RF: RF_LB3_GATE"},
};

constexpr PointRecord kLaterHighBand[] = {
    {10, "HB Amp 1 Gate Bias", "RF: RF_HB1_GATE"},
    {11, "HB Amp 5 Gate Bias", "RF: RF_HB5_GATE"},
    {12, "HB Amp 6 Gate Bias", "RF: RF_HB6_GATE"},
};

// The spans only refer to the tables, so the tables have to outlive them.
struct Amplifiers {
    std::span<const PointRecord> lowBand;
    std::span<const PointRecord> highBand;
};

constexpr Amplifiers kEarlier{.lowBand = kEarlierLowBand, .highBand = kEarlierHighBand};
constexpr Amplifiers kLater{.lowBand = kLaterLowBand, .highBand = kLaterHighBand};

constexpr double kDigitalSensorVoltsAt25C = 2.98;

} // namespace

int TestOutAmpBiasVolt::run()
{
    const SavedLatches saved{latchList};

    return runPasses(*this, [&](Pass& pass) {
        const bool highBand = hasHighBand();
        m_fi->setLatch(rf::RF_PULSE_MOD_MUX, 0);

        const Amplifiers& amplifiers = hasLaterOutputSection() ? kLater : kEarlier;
        recordPoints(pass, *m_fi, amplifiers.lowBand);
        if (highBand) {
            recordPoints(pass, *m_fi, amplifiers.highBand);
        }
        pass.record(6, "ALC TC Voltage @25C", [&] {
            const double above25C = readPoint(*m_fi, "RF: DIG_TEMP_SENSE") - kDigitalSensorVoltsAt25C;
            // The subtraction takes both sensors to rise by the same voltage per degree. With 3.08
            // V from the digital one, 0.10 V above its value at 25 C, an ALC_TC of 0.36 V is
            // recorded as 0.26 V.
            return readPoint(*m_fi, "RF: ALC_TC") - above25C;
        });
    });
}

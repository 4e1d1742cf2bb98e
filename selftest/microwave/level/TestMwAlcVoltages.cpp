/*
 * Reads a table of supply points and then the -9VPTAT rail, and records each with a correction for
 * box temperature. The output frequency is chosen before the readings: 22 GHz where the frequency
 * option includes the doubler, otherwise 4 GHz. The doubler's load correction is added in the
 * first case alone.
 */
#include "selftest/microwave/level/TestMwAlcVoltages.h"

#include "framework/support/Hardware.h"
#include "framework/utils/CalTestUtils.h"
#include "selftest/microwave/MwPoints.h"
#include "selftest/pattern/BoxTemperature.h"
#include "selftest/pattern/Pass.h"

namespace {

// index is the record number, so it must stay unique and clear of 13, which the PTAT record uses.
struct Rail {
    int index;
    const char* name;
    const char* point;
    double coefficient = 0.0;
    double doublerVolts = 0.0; ///< what the doubler's load takes off it
};

constexpr Rail kRails[] = {
    {0, "ALC ACOM", "MW: ACOM_56"},
    {1, "ALC +1.2VD", "MW: +1.2VD"},
    {2, "ALC +10VF", "MW: +10VF"},
    {.index = 3, .name = "ALC +12VA", .point = "MW: +12VA", .coefficient = 0.064},
    {.index = 4, .name = "ALC +12VF", .point = "MW: +12VF", .coefficient = 0.055},
    {5, "ALC +2.5VD", "MW: +2.5VD"},
    {6, "ALC +2.5V ADC Reference", "MW: +2.5V_REF_48"},
    {7, "ALC +3.00VD", "MW: +3.00VD"},
    {.index = 8, .name = "ALC +5VF", .point = "MW: +5VF", .doublerVolts = 0.11},
    {9, "ALC +8VA", "MW: +8VA"},
    {10, "ALC -10VF", "MW: -10VF"},
    {11, "ALC -12VF", "MW: -12VF"},
    {.index = 12, .name = "ALC -5VA", .point = "MW: -5VA", .coefficient = -0.046},
};

double measurePtatRail(double celsius)
{
    // At 25 C this is -3 * 3.0476 = -9.143 V. It is logged for comparison; the measured voltage is
    // what gets returned.
    const double calculated = -3.0 * (celsius / 100.0 + 2.7316 + 0.066);
    logText(MEDIUM, "\nBox temp is %f C.  Calculated -9VPTAT voltage is %f V.\n", celsius, calculated);
    const double volts = CalTestUtils::getN9vPtat();
    logText(MEDIUM, "\nMeasured MW ALC -9VPTAT voltage is %f V.\n", volts);
    return volts;
}

} // namespace

int TestMwAlcVoltages::run()
{
    return runPasses(*this, [&](Pass& pass) {
        const auto box = BoxTemperature::measureWithShortLine(*m_fi, kMwReferenceCelsius);
        const bool doubler = CalTestUtils::getFrequencyOption() >= kLowestDoublerOption;
        m_fi->setOutputFrequency(doubler ? 22e9 : 4e9);

        for (const Rail& rail : kRails) {
            // Only +5VF has a doubler correction, so for the other rails the doubler changes
            // nothing here.
            const double term = box.term(rail.coefficient) + (doubler ? rail.doublerVolts : 0.0);
            pass.record(rail.index, rail.name, term, [&] { return readPoint(*m_fi, rail.point); });
        }

        // This coefficient is for one degree, not for the whole range.
        const double ptatTerm = (box.celsius() - kMwReferenceCelsius) * 0.03;
        // The calculated rail moves by -0.03 V per degree, so ten degrees above the reference it
        // is 0.30 V lower and the term is +0.30 V, which cancels the drift.
        pass.record(13, "ALC -9VPTAT @25C Ambient", ptatTerm, [&] { return measurePtatRail(box.celsius()); });
    });
}

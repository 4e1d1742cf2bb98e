/*
 * Reads twelve points of the digital board and records each under its index and name. No sampling
 * is passed, so recordPoints uses its default, unlike the baseband board's voltage test.
 */
#include "selftest/digital/TestDigVoltages.h"

#include "selftest/pattern/PointRecords.h"

namespace {

constexpr PointRecord kRecords[] = {
    {0, "DCOM", "RF: DIG_DCOM"},
    {1, "+5.1V Standby Voltage", "RF: DIG_+5.1VSBF"},
    {2, "+3.3VDF", "RF: DIG_+3.3VDF"},
    {3, "+5VDF", "RF: DIG_+5VDF"},
    {4, "+12VDF", "RF: DIG_+12VDF"},
    {5, "Bridge VCCO +3.3V", "RF: DIG_BR_VCCO_3.3"},
    {6, "Bridge VCCAUX", "RF: DIG_BR_VCCAUX"},
    {7, "Bridge VCCINT", "RF: DIG_BR_VCCINT"},
    {8, "Bridge VCCO +3.00V", "RF: DIG_BR_VCCO_3.00"},
    {9, "ADC Reference +2.5V", "RF: DIG_+2.5ADCREF"},
    {10, "Fan Voltage", "RF: DIG_V_FAN"},
    {11, "Digital Temp Sense", "RF: DIG_TEMP_SENSE"},
};

} // namespace

int TestDigVoltages::run()
{
    return runPasses(*this, [&](Pass& pass) { recordPoints(pass, *m_fi, kRecords); });
}

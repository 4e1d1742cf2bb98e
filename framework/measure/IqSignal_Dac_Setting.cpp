/*
 * Converts a signed sample to its latch code, so -1 becomes 65534.
 */
#include "framework/measure/IqSignal_Dac_Setting.h"

void IqSignal_Dac_Setting::applySetting(double value)
{
    if (isApplicable(value)) {
        const double code = codeOf(value);
        writeCode(clipped(code));
        setSetting(code);
    }
}

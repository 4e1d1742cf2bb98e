/*
 * Averages the FM ADC at three DDS levels set by SCPI command, and records each average and the
 * minimum less the maximum. The delta is worked out from the two averages already taken, without a
 * further reading.
 */
#include "selftest/modulation/TestModFMAdc.h"

#include "framework/utils/CalTestUtils.h"
#include "selftest/modulation/ModulationPath.h"
#include "selftest/pattern/Pass.h"
#include "selftest/pattern/SavedState.h"

#include <cmath>

int TestModFMAdc::run()
{
    const SavedLatches saved{FmTestState::latchList};

    const auto adcAfter = [&](const char* ddsCommand) {
        CalTestUtils::writeScpiSource(ddsCommand);
        return averageFmAdc(25);
    };

    return runPasses(*this, [&](Pass& pass) {
        const FmTestState state{*m_fi};

        const double atMin = pass.record(0, "DDS at Min", [&] { return adcAfter(kDdsToMin); });
        pass.record(1, "DDS at Gnd", [&] { return adcAfter(kDdsToGround); });
        const double atMax = pass.record(2, "DDS at Max", [&] { return adcAfter(kDdsToMax); });
        pass.record(3, "FM ADC Delta", [&] { return atMin - atMax; });
    });
}

double TestModFMAdc::averageFmAdc(int n)
{
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        // One missing reading turns the whole sum into not-a-number, however many of the others
        // came.
        sum += readFmAdc(*m_fi).value_or(NAN);
    }
    return sum / n;
}

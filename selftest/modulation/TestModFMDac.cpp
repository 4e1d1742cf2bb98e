/*
 * Steps the DDS through its three levels and reads the FM DAC's test point at each, then records
 * the minimum less the maximum. The box temperature is measured once in each pass, ahead of the
 * readings, and enters only the delta.
 */
#include "selftest/modulation/TestModFMDac.h"

#include "framework/support/Hardware.h"
#include "framework/utils/CalTestUtils.h"
#include "selftest/modulation/ModulationPath.h"
#include "selftest/pattern/BoxTemperature.h"
#include "selftest/pattern/Pass.h"
#include "selftest/pattern/SavedState.h"

int TestModFMDac::run()
{
    const SavedLatches saved{FmTestState::latchList};

    const auto dacAfter = [&](const char* ddsCommand) {
        CalTestUtils::writeScpiSource(ddsCommand);
        // Sent again after each DDS command, so that every reading is taken with the same gain.
        // The 200 ms wait follows both commands.
        CalTestUtils::writeScpiSource("DIAG:FRACN:MOD:OBGAIN 0.9999999");
        m_fi->delayMsec(200);
        return readPoint(*m_fi, "RF: FM_DAC");
    };

    return runPasses(*this, [&](Pass& pass) {
        const FmTestState state{*m_fi};
        readFmAdc(*m_fi); // the first conversion is dropped
        const auto box = BoxTemperature::measureWithShortLine(*m_fi, 38.3);

        const double atMin = pass.record(0, "DDS at Min", [&] { return dacAfter(kDdsToMin); });
        pass.record(1, "DDS at Gnd", [&] { return dacAfter(kDdsToGround); });
        const double atMax = pass.record(2, "DDS at Max", [&] { return dacAfter(kDdsToMax); });
        pass.record(3, "FM DAC Delta", box.term(-0.033), [&] { return atMin - atMax; });
    });
}

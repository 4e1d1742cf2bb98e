/*
 * Sends the DDS to ground, minimum and maximum in turn and reads its output after each command. It
 * writes no latches, so it saves none, and the DDS is left at its maximum.
 */
#include "selftest/modulation/TestModDDSOutput.h"

#include "framework/support/Hardware.h"
#include "framework/utils/CalTestUtils.h"
#include "selftest/modulation/ModulationPath.h"
#include "selftest/pattern/Pass.h"

int TestModDDSOutput::run()
{
    const auto outputAfter = [&](const char* ddsCommand) {
        CalTestUtils::writeScpiSource(ddsCommand);
        return readPoint(*m_fi, "RF: DDS_OUTPUT");
    };

    return runPasses(*this, [&](Pass& pass) {
        pass.record(0, "DDS Output Ground", [&] { return outputAfter(kDdsToGround); });
        pass.record(1, "DDS Output MIN", [&] { return outputAfter(kDdsToMin); });
        pass.record(2, "DDS Output MAX", [&] { return outputAfter(kDdsToMax); });
    });
}

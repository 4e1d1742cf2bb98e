/*
 * Reads the AM multiplexer's output with its source grounded, then on the reference, then on the
 * DDS. All three path codes leave the FM bits at 0, so the FM source stays grounded.
 */
#include "selftest/modulation/TestModAMOutput.h"

#include "framework/support/Hardware.h"
#include "selftest/modulation/ModulationPath.h"
#include "selftest/pattern/Pass.h"
#include "selftest/pattern/SavedState.h"

namespace {

constexpr std::array latchList{rf::RF_PULSE_MOD_MUX, rf::ALC_AM_ENABLE, rf::ATTEN, rf::MOD_PATH};

constexpr const char* kPoint = "RF: AM_OUTPUT";

} // namespace

int TestModAMOutput::run()
{
    const SavedLatches saved{latchList};

    return runPasses(*this, [&](Pass& pass) {
        setLatches(*m_fi, {{rf::RF_PULSE_MOD_MUX, 0}, {rf::ALC_AM_ENABLE, 0}, {rf::ATTEN, 1}});

        pass.record(0, "AM Output Ground", [&] { return readModulationPath(*m_fi, kPoint, kPathsGrounded); });
        pass.record(1, "AM Output +2V Ref", [&] { return readModulationPath(*m_fi, kPoint, kAmFromReference); });
        // The DDS is set to its minimum here, and it stays there after the test.
        pass.record(2, "AM Output DDS", [&] { return readModulationPath(*m_fi, kPoint, kAmFromDds, kDdsToMinShort); });
    });
}

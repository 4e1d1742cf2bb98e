#include "framework/support/Hardware.h"
#include "framework/support/Latches.h"
#include "framework/utils/BoardId.h"
#include "framework/utils/CalTestUtils.h"

namespace {

using Utils = CalTestUtils;

constexpr uint32_t kBiasRouting = 0xBCAF;
constexpr uint32_t kNormalRouting = 0xBC0F;
constexpr double kStartScalingPercent = 70.0;

/// Only the baseband board with hardware id 1 needs its routing changed.
void routeEarlyBoard(FirmwareInterface& fi, uint32_t routing)
{
    if (BoardId::read(fi, "BB").hardwareId == "1") {
        fi.setLatch(bb::ARB_ROUTING_CNTL, routing);
    }
}

/// Without a generator option, the bias comes from the board's data latches.
bool biasFromLatches(FirmwareInterface& fi, bool on)
{
    const bool ok = Utils::writeScpiSource(on ? "DM:STATE ON" : "DM:STATE OFF");
    // One of the two latches is 1 and the other 0 in either state, so switching off swaps them.
    setLatches(fi, {{bb::IQ_EXT_IN_MOD_DISABLE, on ? 1 : 0}, {bb::IQ_ARB_MOD_DISABLE, on ? 0 : 1}});
    return ok;
}

bool playTestWaveform(FirmwareInterface& fi, double scaling)
{
    constexpr int kNoSuchFile = -1;
    if (Utils::askSourceReporting<25>(":MEM:SIZE? \"WFM1:SINE_TEST_WFM\"").integer() == kNoSuchFile) {
        Utils::writeScpiSource(":RAD:ARB:GEN:TEST:WAV");
    }
    bool ok = Utils::writeScpiSource("RAD:ARB:WAV 'WFM1:SINE_TEST_WFM'");
    ok &= writeSource("RAD:ARB:RSC %12.9g", kStartScalingPercent);
    ok &= Utils::writeScpiSource("RAD:ARB:STATE ON");
    // The waveform is already playing at the start scaling when the phase is reset, and only then
    // does it go to the scaling asked for.
    fi.sendScpi(":RAD:ARB:BAS:FREQ:OFFS:PHASE:RES", -1);
    ok &= writeSource("RAD:ARB:RSC %12.9g", scaling);
    return ok;
}

} // namespace

// The scaling matters only when iq is set and a generator option is present.
bool CalTestUtils::iqDcBiasSetup(bool iq, double scaling)
{
    bool ok = true;
    if (iq) {
        ok = getBBGenOption() == 0 ? biasFromLatches(*m_fi, true) : playTestWaveform(*m_fi, scaling);
    }
    ok &= writeScpiSource("DIAG:POW:ALC:SEARCH:BIAS ON");
    routeEarlyBoard(*m_fi, kBiasRouting);
    return ok;
}

bool CalTestUtils::iqDcBiasCleanup(bool iq)
{
    bool ok = true;
    if (iq) {
        ok = getBBGenOption() == 0 ? biasFromLatches(*m_fi, false) : writeScpiSource("RAD:ARB:STATE OFF");
    }
    ok &= writeScpiSource("DIAG:POW:ALC:SEARCH:BIAS OFF");
    routeEarlyBoard(*m_fi, kNormalRouting);
    return ok;
}

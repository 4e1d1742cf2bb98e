/*
 * Gives the reference tests their saved state, their starting state for each pass, and the means
 * to set N.f and read the tuning voltage.
 */
#include "selftest/reference/ReferenceLoop.h"

#include "framework/support/Hardware.h"
#include "framework/support/Latches.h"
#include "framework/utils/CalTestUtils.h"

namespace {

constexpr std::array latchList{
    rf::ATTEN, rf::REF_DIVIDER, rf::REF_CTL, rf::REF_PLL_GAIN_BW, rf::REF_INT_REF_OSC_TUNE_DAC, rf::REF_DOVREL_00};

} // namespace

SavedReference::SavedReference(FirmwareInterface& fi) : m_fi{fi}, m_latches{latchList}, m_nf{CalTestUtils::getRefNf()}
{}

SavedReference::~SavedReference()
{
    // This body runs before the members are destroyed, so N.f goes out first and m_latches
    // restores afterwards. With no known N.f nothing is sent.
    if (m_nf) {
        m_fi.sendScpi(Text<60>{":DIAG:REF:NF %12.8f", *m_nf}.c_str(), -1);
    }
}

ReferenceTestState::ReferenceTestState(FirmwareInterface& fi)
    : m_masked{fi, InterruptMask::WithoutSynthesizerAndReference}
{
    // The interrupts are already masked here, because m_masked is constructed before this body
    // runs.
    CalTestUtils::initReference();
}

void setRefNf(FirmwareInterface& fi, double nf)
{
    const Text<60> command{":DIAG:REF:NF %-12.10f\n", nf};
    fi.sendScpi(command.c_str(), static_cast<int>(command.length()));
}

double readTuneVolts(FirmwareInterface& fi)
{
    return readPoint(fi, "RF: PELK_TUNE_VOLT");
}

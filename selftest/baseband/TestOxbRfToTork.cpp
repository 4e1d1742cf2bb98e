#include "selftest/baseband/TestOxbRfToTork.h"

#include "framework/utils/CalTestUtils.h"
#include "selftest/baseband/BasebandBoard.h"
#include "selftest/pattern/Pass.h"
#include "selftest/pattern/SavedState.h"

namespace {

constexpr std::array latchList{
    bb::ARB_INTERRUPT_MASK, rf::RF_BAND_SEL,           bb::FILTER_SELECT,     bb::ARB_ROUTING_CNTL,
    bb::ARB_I_DATA,         bb::IQ_I_GAIN_DAC,         bb::IQ_I_OFFSET_DAC,   bb::ARB_Q_DATA,
    bb::IQ_Q_GAIN_DAC,      bb::IQ_Q_OFFSET_DAC,       bb::KEST_I_OFFSET_DAC, bb::KEST_Q_OFFSET_DAC,
    bb::IQ_ARB_MOD_DISABLE, bb::IQ_EXT_IN_MOD_DISABLE, bb::PRE_LEVEL_REF_DAC, bb::QUAD_DAC,
    bb::VBLO_DAC,           bb::ARB_MULT_COEFF_A,      bb::ARB_MULT_COEFF_B,  bb::ARB_MULT_COEFF_C,
    bb::ARB_MULT_COEFF_D,   rf::ALC_AM_ENABLE,         rf::ALC_BLANK_L,       rf::ALC_TC_ADJ_DAC,
    rf::ALC_MOD_OFFSET_DAC, rf::ALC_MOD_BIAS_DAC,      rf::ALC_REF_DAC,       rf::ALC_DET_BW_SEL,
    rf::ALC_OPEN_LOOP_H,    rf::ALC_RF_OFF_L,          rf::RF_PULSE_MOD_MUX,
};

// ALC_OPEN_LOOP_H at 0 keeps the loop closed. Each latch written here is also in latchList, and
// one added here belongs there too.
constexpr LatchWrite kLevelLoopClosed[] = {
    {rf::ALC_AM_ENABLE, 0},       {rf::ALC_BLANK_L, 1},      {rf::ALC_TC_ADJ_DAC, 2091}, {rf::ALC_MOD_OFFSET_DAC, 2048},
    {rf::ALC_MOD_BIAS_DAC, 2048}, {rf::ALC_REF_DAC, 3000},   {rf::ALC_DET_BW_SEL, 1},    {rf::ALC_OPEN_LOOP_H, 0},
    {rf::ALC_RF_OFF_L, 1},        {rf::RF_PULSE_MOD_MUX, 1},
};

} // namespace

int TestOxbRfToTork::run()
{
    const SavedLatches saved{latchList};

    return runPasses(*this, [&](Pass& pass) {
        m_fi->setLatch(bb::ARB_INTERRUPT_MASK, 0);
        pass.record(0, "RF To Main Board", [&] { return testRfToTork(); });
    });
}

double TestOxbRfToTork::testRfToTork() const
{
    m_fi->setOutputFrequency(1e9);
    CalTestUtils::rfBypass(false);
    m_fi->setLatch(bb::FILTER_SELECT, kWidestFilter);
    silenceChannels(*m_fi, AuxPolarity::Keep);
    setLatches(*m_fi, kModulatorDrivenInternally);
    // The offsets are zeroed while the channels are still silent. Once ARB_I_DATA holds 4096, the
    // drive would be mixed with the offset.
    CalTestUtils::zeroIQIntOffset('I');
    CalTestUtils::zeroIQIntOffset('Q');

    setLatches(*m_fi, {{bb::ARB_I_DATA, 4096}, {bb::ARB_Q_DATA, 0}});
    setLatches(*m_fi, kUnityMultiplier);
    setLatches(*m_fi, kLevelLoopClosed);
    // Gives the level loop time to settle on the new drive before the single reading.
    m_fi->delayMsec(250);
    return readPoint(*m_fi, "RF: ALC_DET");
}

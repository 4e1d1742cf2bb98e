/*
 * Locks the VCO at four frequencies with the pretune DAC at 0 and converts the integrator's output
 * to the tuning voltage.
 */
#include "selftest/synthesizer/TestSynTuningVoltage.h"

#include "framework/support/Hardware.h"
#include "selftest/pattern/Pass.h"
#include "selftest/pattern/SavedState.h"
#include "selftest/synthesizer/SynthesizerLoop.h"

namespace {

constexpr std::array latchList{rf::SYNTH_PRETUNE_DAC, rf::SYNTH_OPEN_LOOP_MUX};

// An integrator output of 2 V stands for 6.98 V at the VCO.
constexpr double kTuneVoltsPerIntegratorVolt = 3.49;

} // namespace

int TestSynTuningVoltage::run()
{
    const SavedInOrder<SavedFrequency, SavedLatches> saved{*m_fi, latchList};

    return runPasses(*this, [&](Pass& pass) {
        pass.record(0, "Tune Voltage @ 750 MHz", [&] { return measureTuneVoltage(750e6); });
        pass.record(1, "Tune Voltage @ 1 GHz", [&] { return measureTuneVoltage(1e9); });
        pass.record(2, "Tune Voltage @ 1.25 GHz", [&] { return measureTuneVoltage(1.25e9); });
        pass.record(3, "Tune Voltage @ 1.5 GHz", [&] { return measureTuneVoltage(1.5e9); });
    });
}

double TestSynTuningVoltage::measureTuneVoltage(double vcoHz)
{
    // The loop must be closed, since it is the loop that drives the integrator to the required
    // voltage.
    m_fi->setLatch(rf::SYNTH_OPEN_LOOP_MUX, kSynthLoopNormal);
    setVcoFrequency(*m_fi, vcoHz);
    // Written after the frequency is set, so that the DAC is at 0 for the reading whatever the
    // tuning did to it.
    m_fi->setLatch(rf::SYNTH_PRETUNE_DAC, 0);
    m_fi->delayMsec(500);
    return kTuneVoltsPerIntegratorVolt * readPoint(*m_fi, "RF: INT_OUTPUT");
}

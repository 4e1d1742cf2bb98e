/*
 * Tunes the VCO to four frequencies from 750 MHz to 1.5 GHz and records its detector's voltage at
 * each.
 */
#include "selftest/synthesizer/TestSynVcoDetector.h"

#include "framework/support/Hardware.h"
#include "selftest/pattern/Pass.h"
#include "selftest/pattern/SavedState.h"
#include "selftest/synthesizer/SynthesizerLoop.h"

int TestSynVcoDetector::run()
{
    // The test writes no latch directly, so it saves the frequency alone.
    const SavedFrequency saved{*m_fi};

    return runPasses(*this, [&](Pass& pass) {
        pass.record(0, "Detector Voltage @ 750 MHz", [&] { return measureDetectorVoltage(750e6); });
        pass.record(1, "Detector Voltage @ 1 GHz", [&] { return measureDetectorVoltage(1e9); });
        pass.record(2, "Detector Voltage @ 1.25 GHz", [&] { return measureDetectorVoltage(1.25e9); });
        pass.record(3, "Detector Voltage @ 1.5 GHz", [&] { return measureDetectorVoltage(1.5e9); });
    });
}

double TestSynVcoDetector::measureDetectorVoltage(double vcoHz)
{
    setVcoFrequency(*m_fi, vcoHz);
    // The VCO and its detector need time to settle before the reading is taken.
    m_fi->delayMsec(500);
    return readPoint(*m_fi, "RF: VCO_RF_DET");
}

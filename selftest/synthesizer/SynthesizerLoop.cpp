#include "selftest/synthesizer/SynthesizerLoop.h"

#include "framework/support/Hardware.h"
#include "framework/utils/CalTestUtils.h"

void setVcoFrequency(FirmwareInterface& fi, double vcoHz)
{
    // At 750 MHz exactly the next octave begins, and the VCO would drop to the bottom of its range.
    fi.setOutputFrequency(CalTestUtils::clip(vcoHz * 0.5, 375e6, 749'999'999.99));
}

int nullIntegrator()
{
    int dac = 0;
    double volts = 0.0;
    CalTestUtils::zeroIntOutVoltage(dac, volts);
    return dac;
}

double readPathDetector(FirmwareInterface& fi, double pathHz, const char* detector)
{
    CalTestUtils::setupSynthFiltersDividers(pathHz);
    fi.delayMsec(500);
    return readPoint(fi, detector);
}

double readDetectorAtOutput(FirmwareInterface& fi, double hz, const char* detector)
{
    logText(MEDIUM, "Setting box frequency to %f.\n", hz);
    fi.setOutputFrequency(hz);
    return readPathDetector(fi, hz, detector);
}

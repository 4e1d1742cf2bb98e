/*
 * Sets up the modulation sources for the tests and reads the results back, using latches for the
 * multiplexers and SCPI commands for the DDS and FM.
 */
#include "selftest/modulation/ModulationPath.h"

#include "framework/support/Hardware.h"
#include "framework/utils/CalTestUtils.h"
#include "selftest/pattern/Interrupts.h"

double readModulationPath(FirmwareInterface& fi, const char* point, int path, const char* ddsCommand)
{
    fi.setLatch(rf::MOD_PATH, path);
    if (ddsCommand != nullptr) {
        CalTestUtils::writeScpiSource(ddsCommand);
    }
    // One wait covers both the switched path and the new DDS level.
    fi.delayMsec(100);
    return readPoint(fi, point);
}

FmTestState::FmTestState(FirmwareInterface& fi)
{
    // The interrupts are masked before FM goes on, because FM pulls the synthesizer.
    maskInterrupts(fi, InterruptMask::WithoutSynthesizer);
    initTest(fi);
}

void FmTestState::initTest(FirmwareInterface& fi)
{
    fi.setLatch(rf::ATTEN, 1);
    CalTestUtils::writeScpiSource("FM:STAT ON\n");
    fi.setLatch(rf::MOD_PATH, kFmFromDds);
}

FmTestState::~FmTestState()
{
    // Turns FM off; the latches are left to the owner of latchList.
    CalTestUtils::writeScpiSource("FM:STAT OFF\n");
}

std::optional<double> readFmAdc(FirmwareInterface& fi)
{
    return query<25>(fi, "DIAG:FRAC:MOD:ADC?").number();
}

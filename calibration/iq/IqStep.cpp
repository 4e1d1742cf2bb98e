/*
 * Helpers shared by the calibration steps: they log a step's start, values and verdict, write
 * result arrays, build DAC settings and detectors, and send the commands that prepare the
 * instrument for a measurement. They keep no state of their own.
 */
#include "calibration/iq/IqStep.h"

#include "framework/support/AskNumber.h"
#include "framework/support/Latches.h"
#include "framework/utils/CalTestUtils.h"

#include <cstring>

namespace {

constexpr int kOutputSettlingMsec = 15;

} // namespace

void logStepBegin(const char* title, const char* step)
{
    logText(LOW, "\n\n%s%s\n", title, step);
}

bool logStepEnd(const char* step, bool passed)
{
    logText(LOW, "\n%-30s%-s%d\n\n", step, "passStatus: ", passed ? 1 : 0);
    return passed;
}

// The result is the step's verdict alone: what incPercentComplete returns is not passed on.
bool endStep(const char* step, bool passed)
{
    logStepEnd(step, passed);
    CalTestUtils::incPercentComplete();
    return passed;
}

void logValue(const char* label, double value)
{
    logText(HIGH, "%-20s%12.9g\n", label, value);
}

void logFirstValue(const char* label, double value)
{
    logText(HIGH, "\n%-20s%12.9g\n", label, value);
}

bool writeResults(std::initializer_list<ArrayResult> results, CalArrayBase::Resize resize)
{
    bool ok = true;
    for (const ArrayResult& result : results) {
        // The &= evaluates its right side even when ok is already false, so the later arrays are
        // still written.
        ok &= CalTestUtils::writeCalArray(result.name, result.values, resize == CalArrayBase::Resize::Yes);
    }
    return ok;
}

Dac_Setting centredDac(FirmwareInterface* fi, const char* latch)
{
    return {fi, latch, kMidCode, 0, 65535, 1};
}

Abus_Meas settledDetector(FirmwareInterface* fi, const char* point)
{
    return {fi, point, 0.0, kOutputSettlingMsec, Averages{32}, PeriodUsec{5}};
}

void settleAtCirclePoint(CirclePoint point)
{
    CalTestUtils::iqCirclePoint(point, kOutputSettlingMsec, 1.0);
}

void matchGainDacs(FirmwareInterface& fi)
{
    fi.setLatch(bb::IQ_Q_GAIN_DAC, fi.readLatch(bb::IQ_I_GAIN_DAC));
}

void zeroGainRatio(FirmwareInterface& fi)
{
    fi.sendScpi("DIAG:BBG:CAL:GAIN RATIO, 0", -1);
}

void optimizeForRfOutput(FirmwareInterface& fi)
{
    fi.sendScpi("DM:CORR:OPT RFO", -1);
}

void awaitCommands(FirmwareInterface& fi)
{
    // The reply to *OPC? comes once pending operations have finished; waiting for it is the
    // purpose, so its text is dropped.
    query<100>(fi, "*OPC?");
}

std::optional<double> askDirectly(FirmwareInterface& fi, const char* text)
{
    constexpr int kReplySize = 100;
    const auto reply = query<kReplySize>(fi, text);
    // Of 100 bytes, a reply of 98 characters is accepted and one of 99 refused: a number that lost
    // its last digits could still parse, with a wrong value.
    const bool cutShort = std::strlen(reply.c_str()) >= kReplySize - 1; // the host may keep a byte for the terminator
    return required(cutShort ? std::nullopt : reply.number(), text);
}

void keepRfInside(FirmwareInterface& fi)
{
    fi.setRfOutput(0);
    setLatches(fi, {{rf::ALC_RF_OFF_L, 1}, {rf::RF_PULSE_MOD_MUX, 1}});
}

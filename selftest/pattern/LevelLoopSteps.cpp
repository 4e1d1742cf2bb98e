/*
 * Moves the level loops' DACs and logs or compares the voltages that follow. The functions keep no
 * state between calls; what carries over is the code at which a DAC is left. The fullest of them,
 * integratorStepError, predicts a change from the box temperature, makes the move and measures the
 * result.
 */
#include "selftest/pattern/LevelLoopSteps.h"

#include "framework/utils/CalTestUtils.h"
#include "selftest/pattern/BoxTemperature.h"

#include <algorithm>

void initOutputAt(FirmwareInterface& fi, double hz)
{
    fi.setOutputFrequency(hz);
    CalTestUtils::initOutput();
}

double loggerSwing(FirmwareInterface& fi, const LoggerTrim& trim)
{
    const auto readAt = [&](uint32_t code, int waitMsec, const char* text) {
        fi.setLatch(trim.latch, code);
        fi.delayMsec(waitMsec);
        const double volts = readPoint(fi, trim.point);
        logText(MEDIUM, "%s %f\n", text, volts);
        return volts;
    };
    const double bottom = readAt(0, trim.bottomMsec, trim.bottomText);
    const double top = readAt(4095, trim.topMsec, trim.topText);
    logText(MEDIUM, "Delta is %f\n\n", top - bottom);
    return top - bottom;
}

double readIntegrator(FirmwareInterface& fi, const char* point)
{
    const double volts = readPoint(fi, point);
    logText(MEDIUM, "ALC loop integrator at %f V.\n", volts);
    return volts;
}

double integratorChange(FirmwareInterface& fi, const char* point, double before)
{
    const double change = readPoint(fi, point) - before;
    logText(MEDIUM, "Integrator voltage changed by %f V. (measured)\n", change);
    return change;
}

// Only works out the code; the caller has to write it. A step of 100 up from 4050 gives 4095, and
// one down from 30 gives 0.
int64_t planOffsetStep(int64_t present, OffsetStep direction, int codes)
{
    const auto moved = std::clamp<int64_t>(present + (direction == OffsetStep::Up ? codes : -codes), 0, 4095);
    logText(MEDIUM, "RF: ALC_MOD_OFFSET_DAC currently at %d.  Will change to %d.\n", static_cast<int>(present),
            static_cast<int>(moved));
    return moved;
}

double integratorStepError(FirmwareInterface& fi, const char* point, OffsetStep direction, double fullScale,
                           FunctionRef<void()> settle, AfterStep after)
{
    // The ratio of the resistors that sum the integrator and the DAC.
    constexpr double kSummingRatio = 10000.0 / 6810.0;

    const double celsius = BoxTemperature::readCelsius(fi);
    const double ptat = ptatVolts(celsius);
    logText(MEDIUM, "\nBox temp is %f C.  Calculated PTAT voltage is %f V.\n", celsius, ptat);

    const int step = direction == OffsetStep::Up ? 100 : -100;
    const uint32_t present = fi.readLatch(rf::ALC_MOD_OFFSET_DAC);
    const uint32_t stepped = present + step; // wraps round below 0
    // From 50, a step of -100 wraps to a huge value, so one comparison covers both ends. The step
    // is refused rather than shortened, because the calculation below counts on all 100 codes.
    if (stepped > 4095) {
        logText(MEDIUM, "\nModOffset DAC value (%d) is out of range,returning -999.\n", static_cast<int>(stepped));
        return kFailedSearch;
    }
    logText(MEDIUM, "RF: ALC_MOD_OFFSET_DAC currently at %d.  Will move by %d.\n", static_cast<int>(present), step);

    // Has the sign of the step, as the measured change should. At 25 C, ptat is about 9.01 V, and
    // 100 codes with a full scale of 4096 give about 0.323 V.
    const double calculated = kSummingRatio * step * ptat / fullScale;
    logText(MEDIUM, "Integrator voltage should change by %f V (calculated).\n", calculated);

    const double before = readIntegrator(fi, point);
    fi.setLatch(rf::ALC_MOD_OFFSET_DAC, stepped);
    settle();
    const double measured = integratorChange(fi, point, before);
    // Done after the measurement and without settling again, so a caller that goes on reading has
    // to wait for itself.
    if (after == AfterStep::GoBack) {
        fi.setLatch(rf::ALC_MOD_OFFSET_DAC, present);
    }
    return calculated - measured;
}

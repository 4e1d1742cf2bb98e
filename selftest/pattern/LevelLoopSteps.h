#pragma once

#include "framework/measure/DacSearch.h"
#include "framework/support/Latches.h"
#include "selftest/pattern/SettleWait.h"

// Steps that the tests of the main board's level loop and those of the microwave level board have in common.

inline constexpr SettleWait kAlcDetectorWait{
    .intervalMsec = 100, .tolerancePercent = 1.0, .tryLimit = 30, .finalMsec = 50};

inline constexpr SettleWait kPowerLimitWait{
    .intervalMsec = 200, .tolerancePercent = 0.3, .tryLimit = 30, .finalMsec = 500, .logTry = logOutputSettled};

/// Sets the frequency and then the output section's test state; the other way round, the firmware would undo it.
void initOutputAt(FirmwareInterface& fi, double hz);

/// Steers a detector with the main board's modulator, while the loop is open. A failure parks the DAC where the
/// modulator is shut.
constexpr DacSearch offsetSearch(int lower, int delayMsec, const char* failureText)
{
    return {
        .name = "MinimizeOffset Iteraton - RF: ALC_MOD_OFFSET_DAC",
        .latch = rf::ALC_MOD_OFFSET_DAC,
        .lower = lower,
        .upper = 4095,
        .delayMsec = delayMsec,
        .failureText = failureText,
        .parkCode = 4095,
    };
}

/// The main board's voltage that is proportional to absolute temperature. It is the full scale of the modulator DACs.
constexpr double ptatVolts(double celsius)
{
    return (celsius * 0.01 / 10.909 + 0.25) * 33.0;
}

/// The difference of two logger voltages. Two failed searches give kFailedSearch itself, not a thousand times that.
constexpr double riseMillivolts(double from, double to)
{
    const double volts = searchDifference(to, from);
    return volts == kFailedSearch ? kFailedSearch : volts * 1000.0;
}

/// One of the DACs that trim a logger.
struct LoggerTrim {
    const char* latch;
    const char* point;
    const char* bottomText; ///< logged ahead of the reading at code 0
    const char* topText;    ///< and at code 4095
    int bottomMsec;         ///< waited at code 0
    int topMsec;            ///< and at code 4095
};

/// How far the logger's output rises when the DAC goes from 0 to 4095, where it stays.
double loggerSwing(FirmwareInterface& fi, const LoggerTrim& trim);

/// Reads an integrator's output and logs it.
double readIntegrator(FirmwareInterface& fi, const char* point);

/// How far it has moved since it read `before`; logs that too.
double integratorChange(FirmwareInterface& fi, const char* point, double before);

/// Which way a test moves the main board's modulator offset DAC.
enum class OffsetStep { Up, Down };

/// Where a step of this many codes takes the offset DAC from `present`, stopping at the end of its range. Logs both.
int64_t planOffsetStep(int64_t present, OffsetStep direction, int codes);

enum class AfterStep { Stay, GoBack };

/// Moves the offset DAC by 100 codes, which a closed loop's integrator has to make up for. Gives the calculated
/// change less the measured one, or kFailedSearch when the DAC has no room for the step.
/// `fullScale` is the code at which the DAC would give all of the PTAT voltage.
double integratorStepError(FirmwareInterface& fi, const char* point, OffsetStep direction, double fullScale,
                           FunctionRef<void()> settle, AfterStep after = AfterStep::Stay);

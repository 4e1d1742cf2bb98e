#pragma once

#include "framework/host/FirmwareInterface.h"
#include "framework/support/FunctionRef.h"

// Steps that the tests of the main board's level loop and those of the microwave level board have in common.

/// The main board's voltage that is proportional to absolute temperature. It is the full scale of the modulator DACs.
constexpr double ptatVolts(double celsius)
{
    return (celsius * 0.01 / 10.909 + 0.25) * 33.0;
}

/// One of the DACs that trim a logger.
struct LoggerTrim {
    const char* latch;
    const char* latchLabel; ///< as the log has it
    const char* point;
    const char* pointLabel;
    int bottomMsec; ///< waited at code 0
    int topMsec;    ///< and at code 4095
};

/// How far the logger's output rises when the DAC goes from 0 to 4095, where it stays.
double loggerSwing(FirmwareInterface& fi, const LoggerTrim& trim);

/// Reads an integrator's output and logs it.
double readIntegrator(FirmwareInterface& fi, const char* point);

/// How far it has moved since it read `before`; logs that too.
double integratorChange(FirmwareInterface& fi, const char* point, double before);

/// Which way a test moves the main board's modulator offset DAC.
enum class OffsetStep { Up, Down };

enum class AfterStep { Stay, GoBack };

/// Moves the offset DAC by 100 codes, which a closed loop's integrator has to make up for. Gives the calculated
/// change less the measured one, or kFailedSearch when the DAC has no room for the step.
/// `fullScale` is the code at which the DAC would give all of the PTAT voltage.
double integratorStepError(FirmwareInterface& fi, const char* point, OffsetStep direction, double fullScale,
                           FunctionRef<void()> settle, AfterStep after = AfterStep::Stay);

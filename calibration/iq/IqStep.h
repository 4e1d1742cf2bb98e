#pragma once

#include "framework/measure/Abus_Meas.h"
#include "framework/measure/Dac_Setting.h"
#include "framework/support/CalArray.h"

#include <initializer_list>
#include <optional>
#include <span>

// What the steps of the IQ calibration have in common.

inline constexpr const char* kGainRatioQuery = "DIAG:BBG:CAL:GAIN? RATIO";
inline constexpr double kGainResolution = 0.000025;
inline constexpr int kGainDacCodes = 1024;
inline constexpr double kMidCode = 32768.0;

/// Points of the test circle.
enum CirclePoint : int { CIRCLE_DIAGONAL = 1, CIRCLE_CENTRE = 8 };

// ---- The log and the arrays -----------------------------------------------------------------------------------------

void logStepBegin(const char* title, const char* step);
/// Gives `passed` back.
bool logStepEnd(const char* step, bool passed);
/// logStepEnd, and one more advance of the progress.
bool endStep(const char* step, bool passed);

/// One line at HIGH: `label` and the value.
void logValue(const char* label, double value);
/// The same after an empty line.
void logFirstValue(const char* label, double value);

struct ArrayResult {
    const char* name;
    std::span<const double> values;
};

inline std::span<const double> alone(const double& value)
{
    return {&value, 1};
}

/// Tries every array, even after one has failed.
[[nodiscard]] bool writeResults(std::initializer_list<ArrayResult> results,
                                CalArrayBase::Resize resize = CalArrayBase::Resize::No);

// ---- The instrument -------------------------------------------------------------------------------------------------

/// A 16-bit DAC, taken to be at mid scale.
Dac_Setting centredDac(FirmwareInterface* fi, const char* latch);

/// A test point of the board's ADC, read slowly enough for the external outputs to settle.
Abus_Meas settledDetector(FirmwareInterface* fi, const char* point);
/// At full scale, with the same wait.
void settleAtCirclePoint(CirclePoint point);

/// Gives the Q gain DAC the code of the I one, so that the gain ratio alone balances the channels.
void matchGainDacs(FirmwareInterface& fi);
void zeroGainRatio(FirmwareInterface& fi);
void optimizeForRfOutput(FirmwareInterface& fi);
/// Returns once the firmware has carried out the commands sent so far.
void awaitCommands(FirmwareInterface& fi);
/// Asks straight through the host. A number that does not come back whole is logged.
[[nodiscard]] std::optional<double> askDirectly(FirmwareInterface& fi, const char* text);
/// Switches the connector off, but keeps the RF on as far as the ALC detector.
void keepRfInside(FirmwareInterface& fi);

#pragma once

#include "framework/host/FirmwareInterface.h"
#include "framework/support/Latches.h"

#include <array>

// What the synthesizer's tests share. Its VCO is tuned by the sum of the pretune DAC and the loop's integrator.

// The positions of "RF: SYNTH_OPEN_LOOP_MUX".
inline constexpr int kSynthLoopOpen = 0;
inline constexpr int kSynthLoopLockTest = 1;
inline constexpr int kSynthLoopNormal = 2;

/// Of the tests that open the loop.
inline constexpr std::array kSynthLoopLatches{rf::INT_ENABLE, rf::SYNTH_PRETUNE_DAC, rf::SYNTH_OPEN_LOOP_MUX};
/// Of the tests that choose a path behind the VCO.
inline constexpr std::array kSynthPathLatches{rf::SYNTH_FILTER, rf::SYNTH_DIVIDER};

/// Tunes the VCO by way of the one octave of output frequencies in which it runs at twice the output.
void setVcoFrequency(FirmwareInterface& fi, double vcoHz);

/// Moves the pretune DAC until the integrator has nothing to add. Gives its code; 0 when there is none.
int nullIntegrator();

/// Sets the filter and the divider for `pathHz` and reads a detector behind them.
double readPathDetector(FirmwareInterface& fi, double pathHz, const char* detector);

/// The same with the output at that frequency.
double readDetectorAtOutput(FirmwareInterface& fi, double hz, const char* detector);

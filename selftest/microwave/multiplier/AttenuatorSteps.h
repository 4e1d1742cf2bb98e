#pragma once

#include "selftest/microwave/MwRecord.h"

#include <array>
#include <optional>

/// The test of one of the multiplier's two step attenuators.
struct AttenuatorSteps {
    const char* latch;
    const char* detector;
    int waitMsec;                  ///< after each write
    MwRecord reference;            ///< no attenuation
    std::array<MwRecord, 6> steps; ///< 0.5 dB to 16 dB, each against the reference
    MwRecord eightMinusFour;
    MwRecord sixteenMinusEight;
    std::optional<double> smallStepTermsAboveCelsius; ///< up to it the steps below 4 dB have no temperature term
};

/// A whole pass: the box temperature and the nine records.
void recordAttenuatorSteps(Pass& pass, FirmwareInterface& fi, const AttenuatorSteps& attenuator);

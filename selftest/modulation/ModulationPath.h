#pragma once

#include "framework/host/FirmwareInterface.h"
#include "framework/support/Latches.h"
#include "framework/support/ScopeGuard.h"

#include <array>
#include <optional>

// What the tests of the analog modulation share. Their signal is the modulation DDS held at a DC level, and they
// leave it at the last level that they used.

// Codes of "RF: MOD_PATH", which holds the AM source in its low three bits and the FM source in the next three.
inline constexpr int kPathsGrounded = 0;
inline constexpr int kAmFromReference = 3;
inline constexpr int kAmFromDds = 4;
inline constexpr int kFmFromReference = 24;
inline constexpr int kFmFromDds = 32;

inline constexpr const char* kDdsToGround = "DIAG:MODSource:DC GND";
inline constexpr const char* kDdsToMin = "DIAG:MODSource:DC MIN";
inline constexpr const char* kDdsToMax = "DIAG:MODSource:DC MAX";
inline constexpr const char* kDdsToMinShort = "DIAG:MODS:DC MIN";
inline constexpr const char* kDdsToMaxShort = "DIAG:MODS:DC MAX";

/// Switches the multiplexers, sends the DDS's command if there is one, and reads one of their outputs.
double readModulationPath(FirmwareInterface& fi, const char* point, int path, const char* ddsCommand = nullptr);

/// For one pass: FM on and fed by the DDS. That pulls the synthesizer, whose interrupts are therefore masked.
class [[nodiscard]] FmTestState : ScopeGuard {
public:
    /// What it changes and leaves to the test to put back.
    static constexpr std::array latchList{rf::INT_ENABLE, rf::ATTEN, rf::MOD_PATH};

    explicit FmTestState(FirmwareInterface& fi);
    ~FmTestState();

private:
    static void initTest(FirmwareInterface& fi);
};

/// One conversion of the fractional-N loop's FM ADC; nothing when the instrument gave no number.
std::optional<double> readFmAdc(FirmwareInterface& fi);

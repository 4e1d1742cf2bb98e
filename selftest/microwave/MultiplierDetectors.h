#pragma once

#include "framework/host/FirmwareInterface.h"

#include <cstdint>

/// The drive that a test wants from the multiplier, and the codes from which the searches for it start.
struct MultiplierLevels {
    double inputVolts;
    double outputVolts;
    int atten1;
    int atten2;
    int gainDac;
};

inline constexpr MultiplierLevels kLevelsAt4Ghz{0.565425, -2.171925, 46, 57, 2048};
/// Of the error correction there.
inline constexpr double kCorrectionAt4Ghz = -0.31;

/// The ways in which the tests differ in setting those levels.
struct MultiplierLevelling {
    bool opensModulatorOutput = false; ///< during the searches; after a failure it stays open
    bool usesGainDac = true;           ///< above 10 GHz, in place of the second attenuator
    bool settlesAndLogsResult = true;
};

/// What setAlcDetOut moves, and where to.
struct AlcDetectorTarget {
    const char* dacName;
    double volts;
    int delayMsec; ///< before each reading
};

/// Gives the assemblies behind the multiplier a known drive, so that the high-band level detector shows their own
/// transmission. The attenuators move in half decibels; the error that they leave is measured and corrected for.
class MultiplierDetectors {
public:
    explicit MultiplierDetectors(FirmwareInterface& fi) : m_fi{fi} {}

    /// Also sets the output section to its test state, with the level loop closed and the RF off.
    void setDutFreq(double hertz) const;
    double readAbus(const char* point) const;
    void detSettled() const;

    /// Opens the level loop again with a modulator drive that was found earlier.
    void reSetModCurrent(int levelDac, uint32_t modOffsetDac) const;

    /// Gives what the output detector then reads above its target, or kFailedSearch.
    double set20MultDetLvl(const MultiplierLevels& levels, const MultiplierLevelling& how = {}) const;

    /// Opens the level loop and brings the level detector to the target. Gives its reading, or kFailedSearch.
    double setAlcDetOut(int levelDac, const AlcDetectorTarget& target) const;

    /// What a reading of the level detector is multiplied by, for an error of the output detector.
    static double correctionFactor(double errorVolts, double coefficient);
    /// The same, logged.
    static double multDetErrCor(double errorVolts, double coefficient);

    /// The level detector's reading, corrected.
    double readCorrectedDetector(double errorVolts, double coefficient) const;

private:
    bool MultDetSet(const char* settingName, const char* pointName, double targetVolts, int startCode) const;
    bool setInputLevel(const MultiplierLevels& levels) const;
    bool setOutputLevel(const MultiplierLevels& levels, bool usesGainDac) const;

    FirmwareInterface& m_fi;
};

#pragma once

#include "framework/registry/Routine.h"
#include "framework/remote/SpecAnalyzer_Meas.h"
#include "framework/support/CalArray.h"

#include <span>

/// 303: measures the delay between the I and Q paths, and stores it in picoseconds.
///
/// The ARB plays three combs of tones, whose phases put the signal on I alone, on Q alone, and on both. Where both
/// paths carry a tone, its level on the analyzer shows the angle between them; a delay makes that angle grow with the
/// tone's distance from the carrier.
class CalIqSkewRf : public Routine {
public:
    explicit CalIqSkewRf(FirmwareInterface* fi);

    int run() override;

    /// Has the cables connected and proves them one by one. When `automatic`, a missing one fails without a prompt.
    bool verifyConnections(SpecAnalyzer_Meas analyzer, bool automatic);

    /// Reads as many tones, in dBm, as the two arrays have elements. False after a failed reading or an abort.
    static bool measureToneMagnitudes(double centreHz, double spacingHz, SpecAnalyzer_Meas analyzer,
                                      std::span<double> frequencies, std::span<double> magnitudes);

    /// From the three combs, in volts relative to their centre tones. Levels that give no angle give false, and a skew
    /// that is not a number.
    static bool calculateIqSkew(std::span<const double> frequencies, std::span<const double> iMag,
                                std::span<const double> qMag, std::span<const double> iqMag, double& skewPs);

protected:
    static constexpr int kAutomaticNumber = 305;

private:
    bool calibrate(SpecAnalyzer_Meas& analyzer);
    bool measureAndWrite(const SpecAnalyzer_Meas& analyzer, CalArrayBase& correction);
    bool playComb(int upperPhaseDegrees);
};

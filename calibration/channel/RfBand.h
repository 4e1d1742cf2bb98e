#pragma once

#include "calibration/CalArrayNames.h"
#include "calibration/channel/SpectrumTransforms.h"
#include "framework/support/CalArray.h"

#include <optional>

/// One band of the RF flatness correction. Its points run past the limits within which the band's RF path carries the
/// carrier, because the modulation does. All frequencies are in Hz.
struct RfBand {
    static constexpr int kCount = 10;
    /// The farthest that the ARB can move a tone from the carrier.
    static constexpr double kReachHz = 50e6;

    /// Where the fine pass puts the carrier and the tone to reach one point.
    struct Tuning {
        double carrierHz;
        double offsetHz;
        bool leavesSegment; ///< the point lies within the limits, but out of the last carrier's reach
    };

    Text<64> indexName() const { return Text<64>{bb_array::RF_FLATNESS_INDEX, number}; }

    double pointHz(int point) const { return startHz + point * stepHz; }
    int centrePoint() const { return points / 2; }
    double centreHz() const { return pointHz(centrePoint()); }

    double withinLimits(double hz) const;
    /// The frequency whose detector calibration holds for a point.
    double detectorHz(double hz) const;
    Tuning tuningFor(double hz, double lastCarrierHz) const;

    /// The first band is mixed down from 1 GHz higher.
    bool isHeterodyne() const { return number == 0; }
    /// How far above the mid-V power the band is measured; nothing for at it.
    std::optional<double> levelStepDb() const { return number == kCount - 1 ? std::optional{5.0} : std::nullopt; }

    int number;
    double startHz;
    double stepHz;
    int points;
    double lowHz;
    double highHz;
};

/// The host's bands, read one by one as a phase comes to them.
class RfBandPlan {
public:
    enum class Pass { Coarse, Fine };

    explicit RfBandPlan(Pass pass) : m_pass{pass} {}

    /// Reads the source's range and the band edges. Without them there are no bands.
    [[nodiscard]] bool load();

    /// Nothing after the last band or an abort; nor, with the reason logged, at a band that cannot be read or swept.
    std::optional<RfBand> next();
    bool isComplete() const { return m_bandsRead == RfBand::kCount; }

    bool isInRange(const RfBand& band) const { return band.centreHz() <= m_maxHz; }

private:
    void setLimits(RfBand& band, double stopHz) const;

    Pass m_pass;
    /// Edge b is the first frequency of band b + 1.
    CalArray<RfBand::kCount> m_edgesHz{bb_array::RF_FLATNESS_BANDS_FREQ_KHZ};
    double m_maxHz = 0.0;
    bool m_loaded = false;
    int m_bandsRead = 0;
};

/// A band's two stored arrays.
struct RfCorrection {
    explicit RfCorrection(const RfBand& band);

    /// Derives the phases from the magnitudes and writes both. The host's arrays must have that length already.
    [[nodiscard]] bool writeWithPhases();

    CalArray<kMostCurvePoints> magnitudes;
    CalArray<kMostCurvePoints> phases;
};

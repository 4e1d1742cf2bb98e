#pragma once

#include <span>

/// What the IQ arrays of a baseband board start from. Of each curve a few points and the extremes are known. The rest
/// is interpolated, not measured, and where the lowest value lies is an estimate.
class BasebandDefaults {
public:
    /// The grid reaches `khz` in so many even steps.
    struct Stretch {
        double khz;
        int steps;
    };

    struct Knot {
        double khz;
        double value;
    };

    /// The two builds of the RF board have their band edges at different frequencies.
    static const BasebandDefaults& forRfBoard(int hardwareId);

    /// Fills in the rising grid, at most kMostPoints, and gives its length.
    int fillGridKhz(double* khz) const;
    double rmsTarget(double khz) const;
    double prelevelCode(double khz) const;

    static constexpr int kMostPoints = 300;

private:
    constexpr BasebandDefaults(std::span<const Stretch> upperGrid, std::span<const Knot> rmsTarget,
                               std::span<const Knot> prelevel)
        : m_upperGrid{upperGrid}, m_rmsTarget{rmsTarget}, m_prelevel{prelevel}
    {}

    std::span<const Stretch> m_upperGrid;
    std::span<const Knot> m_rmsTarget;
    std::span<const Knot> m_prelevel;
};

#pragma once

#include "calibration/CalArrayNames.h"
#include "calibration/iq/IqSearches.h"
#include "calibration/iq/IqStep.h"
#include "framework/support/CalArray.h"

#include <span>

/// Both ends included.
struct IndexRange {
    int first;
    int last;
};

/// The elements of a rising, non-empty grid that span a frequency range; at least one.
IndexRange spanningElements(std::span<const double> gridHz, double startHz, double stopHz);

/// A gain imbalance r stands for I / Q = (1 + r) / (1 - r). This is the imbalance that ideal gain DACs would need,
/// given the one found with the real ones and their linearity factors, each the ideal gain over the real one.
double imbalanceForIdealDacs(double imbalance, double iFactor, double qFactor);

/// The working copy of the four corrections over the IQ grid. Too big for the stack.
class IqCorrectionTables {
public:
    static constexpr int kMostFrequencies = 500;

    [[nodiscard]] bool read();
    /// Zeroes, also in the host's copy, the gain elements that `gain` could not be set to.
    [[nodiscard]] bool repairGains(const Setting& gain);
    /// Tries all four.
    [[nodiscard]] bool write() const;
    void log() const;

    std::span<const double> gridHz() const { return m_grid.values(); }

    /// Drives the hardware with the corrections of one element.
    void apply(int index, IqSearches& searches) const;
    /// Keeps what the searches have found. A correction whose old or new value is out of range is reported and stays.
    [[nodiscard]] bool take(int index, IqSearches& searches, FirmwareInterface& fi);
    void copy(int from, int to);

private:
    double gainForIdealDacs(double gain, FirmwareInterface& fi) const;

    using Table = CalArray<kMostFrequencies>;

    CalArray<kGainDacCodes> m_iLinearity{bb_array::IQ_I_GAIN_DAC_LINEARITY};
    CalArray<kGainDacCodes> m_qLinearity{bb_array::IQ_Q_GAIN_DAC_LINEARITY};
    Table m_grid{bb_array::RF_FREQ_INDEX};
    PerCorrection<Table> m_tables{Table{bb_array::IQ_QUAD}, Table{bb_array::IQ_GAIN_IMB}, Table{bb_array::IQ_I_OFFSET},
                                  Table{bb_array::IQ_Q_OFFSET}};
};

/*
 * Keeps a working copy of the four corrections over the IQ grid, between reading them from the
 * instrument and writing them back. After read, and repairGains where needed, a sweep calls apply
 * to start from one element and take to store what was found at the next. Gains are converted on
 * the way in, so that the table holds what ideal gain DACs would need. Nothing taken reaches the
 * instrument until write.
 */
#include "calibration/iq/IqCorrectionTables.h"

#include "framework/support/Latches.h"
#include "framework/utils/CalTestUtils.h"

#include <limits>

namespace {

using Utils = CalTestUtils;

constexpr PerCorrection<const char*> kOutOfRange{
    "IQ Quad calibration data out of allowable range.", "IQ Gain calibration data out of allowable range.",
    "IQ IOff calibration data out of allowable range.", "IQ QOff calibration data out of allowable range."};

bool admits(const Setting& setting, double value)
{
    return Utils::checkLimits(value, setting.getSettingLowerLimit(), setting.getSettingUpperLimit());
}

} // namespace

IndexRange spanningElements(std::span<const double> gridHz, double startHz, double stopHz)
{
    const int end = static_cast<int>(gridHz.size()) - 1;
    const int first = Utils::clip(Utils::findIndexLowerBound(gridHz, startHz), 0, end);
    // findIndexUpperBound gives the same answer below the grid as above it.
    const int last = stopHz < gridHz.front() ? 0 : Utils::findIndexUpperBound(gridHz, stopHz);
    // The lower limit of this clip is first, so the range is never empty, even when stopHz lies
    // below startHz.
    return {first, Utils::clip(last, first, end)};
}

// Turns the imbalance into a ratio, divides out the factors and turns it back: 0.1 with factors
// 1.02 and 1.00 gives 1.2222 / 1.02 = 1.1983, and so 0.0902. Equal factors leave it unchanged. An
// imbalance of exactly 1 ends as not-a-number.
double imbalanceForIdealDacs(double imbalance, double iFactor, double qFactor)
{
    const double iOverQ = ((1.0 + imbalance) / (1.0 - imbalance)) / (iFactor / qFactor);
    return (iOverQ - 1.0) / (iOverQ + 1.0);
}

bool IqCorrectionTables::read()
{
    bool ok = m_iLinearity.read();
    ok &= m_qLinearity.read();
    // The grid has to be read before the tables, which are read along it. A failed read does not
    // stop the later ones.
    ok &= m_grid.readFrequencies();
    for (const IqCorrection each : kIqCorrections) {
        ok &= each == IQ_GAIN ? m_tables[each].readForRepair(m_grid) : m_tables[each].readAlong(m_grid);
    }
    return ok;
}

bool IqCorrectionTables::repairGains(const Setting& gain)
{
    bool corrupt = false;
    for (double& element : m_tables[IQ_GAIN].values()) {
        if (!admits(gain, element)) {
            element = 0.0;
            corrupt = true;
        }
    }
    if (!corrupt) {
        return true;
    }
    logText(LOW, "\n%s\n\n", "Correcting corrupt IQ Gain calibration data array.");
    return m_tables[IQ_GAIN].write();
}

bool IqCorrectionTables::write() const
{
    bool ok = true;
    for (const Table& table : m_tables) {
        ok &= table.write();
    }
    return ok;
}

void IqCorrectionTables::log() const
{
    Utils::writeArrayToFile(STORAGE_LOGFILE,
                            {{"IQ Index", gridHz().data()},
                             {"Quad", m_tables[IQ_QUAD].values().data()},
                             {"Gain", m_tables[IQ_GAIN].values().data()},
                             {"IOff", m_tables[IQ_I_OFFSET].values().data()},
                             {"QOff", m_tables[IQ_Q_OFFSET].values().data()}},
                            m_grid.size(), true);
}

void IqCorrectionTables::apply(int index, IqSearches& searches) const
{
    for (const IqCorrection each : kIqCorrections) {
        searches[each].applySetting(m_tables[each][index]);
    }
}

bool IqCorrectionTables::take(int index, IqSearches& searches, FirmwareInterface& fi)
{
    PerCorrection<double> found = searches.settings();
    // The search found its gain with the real DACs at their present codes, so this has to run
    // before anything moves them again.
    found[IQ_GAIN] = gainForIdealDacs(found[IQ_GAIN], fi);

    bool ok = true;
    for (const IqCorrection each : kIqCorrections) {
        const Setting& setting = *searches[each].getSettingObj();
        double& element = m_tables[each][index];
        // The old value is tested as well, so a stored element that is out of range is reported
        // rather than silently replaced. A refused correction does not keep the others from being
        // stored.
        if (admits(setting, element) && admits(setting, found[each])) {
            element = found[each];
        } else {
            logText(LOW, "\n%s\n\n", kOutOfRange[each]);
            ok = false;
        }
    }
    return ok;
}

void IqCorrectionTables::copy(int from, int to)
{
    // With from equal to to, as for a single frequency that spans one element, nothing changes.
    for (Table& table : m_tables) {
        table[to] = table[from];
    }
}

/// Not-a-number when a gain DAC stands at a code that has no factor.
double IqCorrectionTables::gainForIdealDacs(double gain, FirmwareInterface& fi) const
{
    const uint32_t iCode = fi.readLatch(bb::IQ_I_GAIN_DAC);
    const uint32_t qCode = fi.readLatch(bb::IQ_Q_GAIN_DAC);
    // The codes index the linearity factors directly, so a code beyond either array must be caught
    // before the lookup.
    if (iCode >= m_iLinearity.values().size() || qCode >= m_qLinearity.values().size()) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return imbalanceForIdealDacs(gain, m_iLinearity.values()[iCode], m_qLinearity.values()[qCode]);
}

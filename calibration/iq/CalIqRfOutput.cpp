/*
 * Nulls the quadrature, gain and offset errors of the IQ modulator at the RF output, either in
 * place at one frequency or over a range of the IQ grid. calIqRfOutput reads the mid-range ALC
 * references and builds one RfOutputNulling, whose searches carry their settings from frequency to
 * frequency. For a range, sweep tunes, adapts the reference, tolerances and delays to the band,
 * nulls through calIqRfOutputSingleFreq and takes the result into the working tables. The four
 * tables go back to the instrument only after a run without failure or abort.
 */
#include "calibration/iq/CalIq.h"
#include "calibration/iq/IqCorrectionTables.h"
#include "calibration/iq/IqStep.h"
#include "framework/measure/Alc_Dac_Setting.h"
#include "framework/support/Latches.h"
#include "framework/utils/CalTestUtils.h"

#include <algorithm>
#include <memory>
#include <numbers>

namespace {

using Utils = CalTestUtils;

constexpr double kRangeFilterAboveHz = 3.8e9;
constexpr uint32_t kHighBandFilter = 254;
constexpr int kFirstSettlingMsec = 100;

// The DC kind has one frequency to do, and takes its time over it.
constexpr int kDcAveragesFactor = 32;
constexpr double kDcDelayFactor = 3.0;

/// The ALC reference in the middle of the loop's range, over the frequencies of the main board's chain.
struct MidReferences {
    CalArray<IqCorrectionTables::kMostFrequencies> chainHz{rf_array::RF_CHAIN_INDEX};
    CalArray<IqCorrectionTables::kMostFrequencies> codes{rf_array::ALC_REF_DAC_MIDV_DIGITAL};

    bool read()
    {
        // The codes are read along these frequencies, so the frequencies come first. The second
        // read is tried even when the first fails, and either failure gives false.
        const bool ok = chainHz.readFrequencies();
        return codes.readAlong(chainHz) && ok;
    }
};

/// The radius of the circle through the DC bias, which lies on the diagonal.
double circleScale(uint32_t biasCode, double scale)
{
    return Utils::clip(biasCode * scale / (32767.0 * std::numbers::sqrt2 / 2.0), 0.15, 0.999);
}

// These are the base values. The factors of the band, the DC kind and the round are not in them,
// and the five delay lines show one shared constant.
void logParameters(const char* step, const IqTolerances& tolerances)
{
    logStepBegin("IQ RF Output Calibration Parameters: ", step);
    for (const char* label : {"measDelayMsecAlc: ", "measDelayMsecQuad: ", "measDelayMsecGain: ", "measDelayMsecOffs: ",
                              "measDelayMsec: "}) {
        logText(MEDIUM, "%-20s%12d\n", label, kNullingDelayMsec);
    }
    logText(MEDIUM, "%-20s%12d\n", "measNumAverages: ", static_cast<int>(kNullingSampling.averages));
    logText(MEDIUM, "%-20s%12d\n", "measPeriodUsec: ", static_cast<int>(kNullingSampling.period));
    logText(MEDIUM, "%-20s%12.3f\n", "toleranceAlc: ", kAlcToleranceVolts);
    logText(MEDIUM, "%-20s%12.3f\n", "toleranceQuad: ", tolerances.quad);
    logText(MEDIUM, "%-20s%12.3f\n", "toleranceGain: ", tolerances.gain);
    logText(MEDIUM, "%-20s%12.3f\n", "toleranceOffs: ", tolerances.offset);
}

} // namespace

/// The searches of one calIqRfOutput, which carry their settings and slopes from one frequency to the next.
class CalIq::RfOutputNulling {
public:
    RfOutputNulling(CalIq& routine, const MidReferences& references, double scale, bool ok)
        : m_routine{routine},
          m_fi{*routine.m_fi},
          m_revision{routine.m_revision},
          m_references{references},
          m_referenceDac(&m_fi, rf::ALC_REF_DAC, m_fi.readLatch(rf::ALC_REF_DAC), 0, 4095, 1),
          m_offsetDac{&m_fi, rf::ALC_MOD_OFFSET_DAC, 2048, 0, 4095, 1},
          m_alc{&m_fi, m_offsetDac},
          m_scale{circleScale(m_fi.readLatch(bb::ARB_I_DATA), scale)},
          m_searches{&m_fi, m_revision.tolerances, m_alc.firstVolts, m_scale},
          m_ok{ok}
    {}

    bool ok() const { return m_ok; }

    // Nothing here tunes: hz only picks the filter and the band, so the instrument must already
    // stand at that frequency. No table is read or written, and the corrections found stay in the
    // hardware.
    void nullInPlace(double hz)
    {
        logText(HIGH, "\n\n%-20s%16.15g\n", "Frequency: ", hz);
        if (hz > m_revision.dcFilterAboveHz) {
            m_fi.setLatch(bb::FILTER_SELECT, kHighBandFilter);
        }
        adaptToBand(hz, m_revision.dcToleranceFactor, kDcDelayFactor);
        for (const IqCorrection each : kIqCorrections) {
            // Rounds saves the averaging counts when it starts, so it goes back to these raised
            // counts and not to the base ones.
            m_searches[each].setMeasNumAverages(kDcAveragesFactor * m_searches[each].getMeasNumAverages());
        }
        m_alc.search.readSetting();
        m_searches.readSettings();
        m_fi.delayMsec(kFirstSettlingMsec);
        awaitCommands(m_fi);

        Utils::incPercentComplete();
        null();
        Utils::incPercentComplete();
    }

    /// `persevere` goes on past a frequency that fails.
    void nullRange(double startHz, double stopHz, bool persevere, bool logTables)
    {
        const auto tables = std::make_unique<IqCorrectionTables>();
        if (!tables->read()) {
            m_ok = false;
            return;
        }
        if (!Utils::getAbortStatus()) {
            // take refuses to replace an element whose old value is out of range, so a corrupt
            // gain left in the table would fail its frequency however good the new result.
            m_ok &= tables->repairGains(*m_searches[IQ_GAIN].getSettingObj());
        }
        sweep(*tables, startHz, stopHz, persevere);

        m_ok &= !Utils::checkInstErrors();
        // One failed frequency, an instrument error or an abort keeps back the whole set. With
        // persevere the sweep goes on past a failure, but m_ok stays false, so its tables can be
        // logged and are not written.
        if (m_ok && !Utils::getAbortStatus()) {
            m_ok = tables->write();
        }
        Utils::incPercentComplete();
        if (logTables) {
            tables->log();
        }
    }

    void logCounts()
    {
        constexpr PerCorrection<const char*> kFailures{
            "quadFailureCounter: ", "gainFailureCounter: ", "iOffFailureCounter: ", "qOffFailureCounter: "};
        constexpr PerCorrection<const char*> kIterations{
            "quadNumIterations: ", "gainNumIterations: ", "iOffNumIterations: ", "qOffNumIterations: "};
        for (const IqCorrection each : kIqCorrections) {
            logText(LOW, "%-20s%12d\n", kFailures[each], m_failures[each]);
        }
        for (const IqCorrection each : kIqCorrections) {
            logText(LOW, "%-20s%12d\n", kIterations[each], m_searches[each].getNumIterations());
        }
    }

private:
    void sweep(IqCorrectionTables& tables, double startHz, double stopHz, bool persevere)
    {
        const auto [first, last] = spanningElements(tables.gridHz(), startHz, stopHz);
        // A start and stop that agree after rounding count as one frequency, even where the grid
        // gives two elements around it.
        const bool single = Utils::pround(stopHz - startHz, -3) == 0.0;
        awaitCommands(m_fi);
        // Shares what is left of this step's progress among the intervals: 92 percent over
        // elements 10 to 14 gives 23 for each. The lower limit of 1 avoids a division by zero when
        // first equals last.
        Utils::setPercentCompleteInc((Utils::getPercentCompleteMax() - Utils::getPercentComplete()) /
                                     std::max(last - first, 1));
        Utils::incPercentComplete();

        for (int i = first; i <= last && (m_ok || persevere) && !Utils::getAbortStatus(); ++i) {
            // A single frequency is tuned as asked, not moved to the grid. With grid points at 1.0
            // and 1.1 GHz, 1.05 GHz is nulled at 1.05 GHz and its result goes into both elements.
            const double hz = single ? startHz : tables.gridHz()[i];
            tuneTo(hz);
            if (i == first) {
                startNeutral();
            } else {
                m_alc.search.applySetting(m_alc.search.getSetting());
                // Starts from the element before, which is close to the answer because take has
                // just filled it. Where take refused a correction, the old table value is applied
                // instead.
                tables.apply(i - 1, m_searches);
            }
            // Ends the hold that tuneTo began. It waits until the new frequency's starting
            // settings are in the hardware, so that the loop settles on them.
            m_fi.setLatch(rf::ALC_INT_GATE_HOLD, 1);
            null();
            logText(HIGH, "%-20s%16.15g\n", "Frequency: ", hz);
            m_ok &= tables.take(i, m_searches, m_fi);

            Utils::incPercentComplete();
            m_ok &= !Utils::checkInstErrors();
            if (single) {
                // With both neighbours alike, the firmware's interpolation gives just what was found.
                tables.copy(first, last);
                return;
            }
        }
    }

    /// The RF is pulsed off and the integrator held, so that the synthesizer's jump does not wind it up.
    void tuneTo(double hz)
    {
        logText(HIGH, "\n\n%-20s%16.15g\n", "Frequency: ", hz);
        setLatches(m_fi, {{rf::ALC_INT_GATE_HOLD, 0}, {rf::RF_PULSE_MOD_MUX, 0}});
        m_fi.setOutputFrequency(hz);
        m_fi.setLatch(rf::RF_PULSE_MOD_MUX, 1);
        if (hz > kRangeFilterAboveHz) {
            m_fi.setLatch(bb::FILTER_SELECT, kHighBandFilter);
        }
        matchGainDacs(m_fi);
        adaptToBand(hz, 1.0, 1.0);
    }

    /// The band's two factors come on top of those given.
    void adaptToBand(double hz, double toleranceFactor, double delayFactor)
    {
        double reference = 0.0;
        // Even when no band fits, reference is set to a value within the DAC's limits, so applying
        // it is still valid. The two band factors then keep their values from the frequency
        // before, or 1.0 at the start.
        m_ok &= m_routine.calIqFreqOptimizations(
            hz, m_references.codes.values(), m_references.chainHz.values(), m_referenceDac.getSettingLowerLimit(),
            m_referenceDac.getSettingUpperLimit(), reference, m_bandToleranceFactor, m_bandDelayFactor);
        m_referenceDac.applySetting(reference);

        // Starts again from the revision's base values, so that factors do not pile up from one
        // frequency to the next. With a band factor of 2.0 and a DC factor of 0.4, a quad
        // tolerance of 0.014 becomes 0.0112.
        const PerCorrection<double> tolerances = m_revision.tolerances.each();
        for (const IqCorrection each : kIqCorrections) {
            m_searches[each].setTolerance(tolerances[each] * m_bandToleranceFactor * toleranceFactor);
            m_searches[each].setMeasDelayMsec(toInt(kNullingDelayMsec * delayFactor * m_bandDelayFactor));
        }
    }

    void startNeutral()
    {
        m_alc.search.readSetting();
        for (const IqCorrection each : kIqCorrections) {
            // The first frequency has no element before it to start from, so the hardware is
            // driven with what the searches themselves hold.
            m_searches[each].applySetting(m_searches[each].getSetting());
        }
        m_fi.delayMsec(kFirstSettlingMsec);
    }

    void null()
    {
        // The ALC setup is forced, so the offset is recovered at each frequency even when the loop
        // already reads within its working range.
        m_ok &= m_routine.calIqRfOutputSingleFreq(m_alc.search, m_searches, m_failures, true, IqFirstRound{}, m_scale);
    }

    CalIq& m_routine;
    FirmwareInterface& m_fi;
    const IqRevision& m_revision;
    const MidReferences& m_references;
    Alc_Dac_Setting m_referenceDac;
    Alc_Dac_Setting m_offsetDac;
    AlcOffsetSearch m_alc;
    double m_scale;
    IqSearches m_searches;
    IqFailureCounts m_failures;
    double m_bandToleranceFactor = 1.0;
    double m_bandDelayFactor = 1.0;
    // Once false it stays false: the results are and-ed in, and the table write replaces it only
    // while it is still true.
    bool m_ok;
};

bool CalIq::calIqRfOutput(CalIqTypeEnum type, double startHz, double stopHz, double scale)
{
    const auto step = qualified("calIqRfOutput");
    const bool debug = Utils::getFlagEnum("DebugCalIq") != OFF;
    const DiagnosticFlagsEnum logLevel = Utils::getFlagEnum(flag::LogfileEnable);
    logParameters(step.c_str(), m_revision.tolerances);

    // An error that already stands fails the step. A range then nulls nothing unless debug is on,
    // while the DC kind still nulls but reports failure.
    const bool noErrors = !Utils::checkInstErrors();
    MidReferences references;
    if (!references.read()) {
        return logStepEnd(step.c_str(), false);
    }

    RfOutputNulling nulling{*this, references, scale, noErrors};
    Utils::incPercentComplete();
    if (type == IQ_CAL_DC) {
        nulling.nullInPlace(startHz);
    } else {
        nulling.nullRange(startHz, stopHz, debug, logLevel == MEDIUM || logLevel == HIGH);
    }
    nulling.logCounts();
    return logStepEnd(step.c_str(), nulling.ok());
}

bool CalIq::calIqFreqOptimizations(double frequencyHz, std::span<const double> midValues,
                                   std::span<const double> chainFrequencies, double refLower, double refUpper,
                                   double& alcRef, double& toleranceFactor, double& delayFactor)
{
    const double mid = Utils::getCalArrayElementUsingIndex(frequencyHz, midValues, chainFrequencies, true);
    for (const IqBand& band : m_revision.bands) {
        if (band.reaches(frequencyHz)) {
            // With a mid code of 2000 and an offset of -500 the reference is 1500. With a mid code
            // of 300 it would be -200, which the clip raises to a lower limit of 0.
            alcRef = Utils::clip(mid + band.alcRefOffset, refLower, refUpper);
            toleranceFactor = band.toleranceFactor;
            delayFactor = band.delayFactor;
            return true;
        }
    }
    logError(qualified("calIqFreqOptimizations").c_str(), "Invalid frequency.");
    alcRef = Utils::clip(mid, refLower, refUpper);
    return false;
}

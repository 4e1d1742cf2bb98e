/*
 * Nulls the IQ system at one frequency three times: with the generator alone, with the external
 * path added, and with the external path alone. Stored are the differences from the first nulling,
 * not the settings themselves. The phases must run in this order, since nullGenerator() records
 * both the settings and the ADC levels that the later two are measured against. write() follows
 * only if the phases succeeded and no abort is pending.
 */
#include "calibration/CalArrayNames.h"
#include "calibration/iq/CalIq.h"
#include "calibration/iq/IqStep.h"
#include "framework/support/Latches.h"
#include "framework/utils/CalTestUtils.h"

namespace {

using Utils = CalTestUtils;

// With the generator switched off the circle no longer shows at the RF output. The board's own ADC stands in for it.
constexpr CircleSearch::Plan kILevel{.name = "MinimizeOffset Iteration - BB: KEST_I_OFFSET_DAC",
                                     .walkName = "iqIOffExtInDeltaMeasObj",
                                     .point = "BB: ADC_INT_I",
                                     .type = I_OFFSET_SUM};
constexpr CircleSearch::Plan kQLevel{.name = "MinimizeOffset Iteration - BB: KEST_Q_OFFSET_DAC",
                                     .walkName = "IqDelta_Meas - BB: ADC_INT_Q",
                                     .point = "BB: ADC_INT_Q",
                                     .type = Q_OFFSET_SUM};

/// The quadrature error arises in the modulator, whatever drives it.
constexpr IqFirstRound kAllButQuad{.runQuad = false};

/// False after an abort.
bool beginPhase(const char* title)
{
    // The title is logged even after an abort, so the log names the phases that were skipped.
    const bool aborted = Utils::incPercentComplete();
    logText(HIGH, "\n\n%s\n", title);
    return !aborted;
}

} // namespace

/// Finds how the corrections that suit the generator change when the external inputs join it, and when they replace it.
class CalIq::ExternalInputNulling {
public:
    ExternalInputNulling(CalIq& routine, double scale)
        : m_routine{routine},
          m_fi{*routine.m_fi},
          m_scale{scale},
          m_offsetDac(&m_fi, rf::ALC_MOD_OFFSET_DAC, m_fi.readLatch(rf::ALC_MOD_OFFSET_DAC), 0, 4095, 1),
          m_alc{&m_fi, m_offsetDac},
          m_searches{&m_fi, routine.m_revision.tolerances, m_alc.firstVolts, scale},
          m_iLevel{levelSearch(kILevel, IQ_I_OFFSET)},
          m_qLevel{levelSearch(kQLevel, IQ_Q_OFFSET)}
    {
        // Each search takes over the code that the hardware holds, so the first nulling starts
        // from the present corrections.
        m_alc.search.readSetting();
        m_searches.readSettings();
        m_iLevel.search.readSetting();
        m_qLevel.search.readSetting();
        awaitCommands(m_fi);
    }

    bool nullGenerator()
    {
        matchGainDacs(m_fi);
        const bool ok = null(IqFirstRound{});
        // The ADC levels at the generator's null become the targets for nullExternal(). They have
        // to be measured now, while the circle is still nulled at the RF output.
        m_iLevel.search.setDesiredMeas(m_iLevel.search.makeMeas());
        m_qLevel.search.setDesiredMeas(m_qLevel.search.makeMeas());
        // The baseline that change() subtracts in both later phases.
        m_generator = m_searches.settings();
        return ok;
    }

    bool nullSum()
    {
        setLatches(m_fi, {{bb::IQ_EXT_IN_MOD_DISABLE, 0}, {bb::IQ_EXT_IN_ENABLE, 0}, {bb::IQ_EXT_IN_CAL_ENABLE, 0}});
        const bool ok = null(kAllButQuad);
        m_iOffsetSum = change(IQ_I_OFFSET);
        m_qOffsetSum = change(IQ_Q_OFFSET);
        // The gain setting is an offset from 1, so its change is expressed as a ratio. Going from
        // 0.02 to 0.0302 gives 0.0102 / 1.02 = 0.01, the same as 1.0302 / 1.02 - 1.
        m_gainSum = change(IQ_GAIN) / (m_generator[IQ_GAIN] + 1.0);
        logText(HIGH, "\n%-20s%12.11g\n", "IqIOffSum: ", m_iOffsetSum);
        logText(HIGH, "%-20s%12.11g\n", "IqQOffSum: ", m_qOffsetSum);
        logText(HIGH, "%-20s%12.11g\n", "IqGainImbSum: ", m_gainSum);
        return ok;
    }

    bool nullExternal()
    {
        // From here on the generator no longer reaches the modulator, so the two ADC level
        // searches replace null().
        m_fi.setLatch(bb::IQ_ARB_MOD_DISABLE, 1);
        bool ok = searchAfresh(m_iLevel.search);
        ok &= searchAfresh(m_qLevel.search);
        // The level searches drive the same DAC settings as the nulling, which is how change()
        // sees their result through m_searches.
        m_iOffsetExternal = change(IQ_I_OFFSET);
        m_qOffsetExternal = change(IQ_Q_OFFSET);
        logText(HIGH, "\n%-20s%12.11g\n", "IqIOffExtIn: ", m_iOffsetExternal);
        logText(HIGH, "%-20s%12.11g\n\n", "IqQOffExtIn: ", m_qOffsetExternal);
        // Runs whether or not the searches succeeded, so the generator is connected again and the
        // external inputs are taken off the modulator in either case.
        setLatches(m_fi, {{bb::IQ_EXT_IN_MOD_DISABLE, 1},
                          {bb::IQ_EXT_IN_ENABLE, 1},
                          {bb::IQ_EXT_IN_CAL_ENABLE, 0},
                          {bb::IQ_ARB_MOD_DISABLE, 0}});
        return ok;
    }

    bool write() const
    {
        return writeResults({{bb_array::IQ_I_OFFSET_EXT_IN, alone(m_iOffsetExternal)},
                             {bb_array::IQ_Q_OFFSET_EXT_IN, alone(m_qOffsetExternal)},
                             {bb_array::IQ_I_OFFSET_SUM, alone(m_iOffsetSum)},
                             {bb_array::IQ_Q_OFFSET_SUM, alone(m_qOffsetSum)},
                             {bb_array::IQ_GAIN_IMB_SUM, alone(m_gainSum)}});
    }

private:
    /// Shares its DAC with the nulling.
    CircleSearch levelSearch(const CircleSearch::Plan& plan, IqCorrection offset)
    {
        // Taking the tolerance from the nulling search as well holds both ways of finding an
        // offset to the same limit.
        const MinimizeOffset_Iteration& nulling = m_searches[offset];
        return {&m_fi, plan, *nulling.getSettingObj(), nulling.getTolerance(), m_alc.firstVolts, m_scale};
    }

    bool null(IqFirstRound firstRound)
    {
        // `true` has the ALC integrator centred anew, even if it is already in range, because each
        // phase changes the signal path.
        return m_routine.calIqRfOutputSingleFreq(m_alc.search, m_searches, m_failures, true, firstRound, m_scale);
    }

    double change(IqCorrection correction) const { return m_searches.settings()[correction] - m_generator[correction]; }

    // Members are initialised in the order declared here. m_alc needs m_offsetDac, and
    // levelSearch() uses m_fi, m_scale, m_alc and m_searches, so the two level searches must stay
    // behind these.
    CalIq& m_routine;
    FirmwareInterface& m_fi;
    double m_scale;
    Dac_Setting m_offsetDac;
    AlcOffsetSearch m_alc;
    IqSearches m_searches;
    CircleSearch m_iLevel;
    CircleSearch m_qLevel;
    IqFailureCounts m_failures;

    PerCorrection<double> m_generator{};
    double m_iOffsetSum = 0.0;
    double m_qOffsetSum = 0.0;
    double m_gainSum = 0.0;
    double m_iOffsetExternal = 0.0;
    double m_qOffsetExternal = 0.0;
};

bool CalIq::calIqExternalInputs(double frequencyHz, double scale)
{
    const auto step = qualified("calIqExternalInputs");
    logStepBegin("IQ External Input Calibration: ", step.c_str());
    bool ok = !Utils::checkInstErrors();
    // Set before `nulling` is constructed, because its constructor reads the codes in force.
    m_fi->setOutputFrequency(frequencyHz);
    ExternalInputNulling nulling{*this, scale};

    if (beginPhase("Null the IQ System with the Internal baseband applied")) {
        ok = nulling.nullGenerator();
    }
    // beginPhase() stands before `ok` in the condition, so the progress and the log advance even
    // when an earlier phase has failed.
    if (beginPhase("Null the IQ System with the Internal and External BB applied") && ok) {
        ok = nulling.nullSum();
    }
    if (beginPhase("Null the IQ System with the External BB applied") && ok) {
        ok = nulling.nullExternal();
    }

    const bool aborted = Utils::incPercentComplete();
    ok &= !Utils::checkInstErrors();
    // An abort skips the write but leaves `ok` as it was, so it is not turned into a failure here.
    if (ok && !aborted) {
        ok = nulling.write();
    }
    return endStep(step.c_str(), ok);
}

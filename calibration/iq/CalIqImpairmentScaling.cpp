#include "calibration/CalArrayNames.h"
#include "calibration/iq/CalIq.h"
#include "calibration/iq/IqStep.h"
#include "calibration/iq/OutputSearch.h"
#include "framework/measure/IqOffset_Dac_Setting.h"
#include "framework/support/Latches.h"
#include "framework/utils/CalTestUtils.h"

#include <cmath>

namespace {

using Utils = CalTestUtils;

enum Axis { I, Q };
constexpr std::array kAxes{I, Q};

template <class Value>
using PerAxis = std::array<Value, kAxes.size()>;
using Labels = PerAxis<const char*>;

/// The elements of the impairment array that are measured here. Each is that of I, and the next one that of Q.
enum Element { FULL_SCALE_OFFSET = 0, MODULATOR_OFFSET = 6, COMMON_MODE = 9, DIFFERENTIAL_OFFSET = 11 };
using ImpairmentArray = CalArray<13>;

constexpr double kCoarseSpanVolts = 2.5;
constexpr double kFineSpanVolts = 0.05;
constexpr double kOffsetSpanVolts = 0.1;

constexpr OutputSearchPlan plan(const char* name, double codesPerVolt)
{
    return {.name = name, .slope = codesPerVolt, .toleranceVolts = 0.0003};
}

IqOffset_Dac_Setting offsetDac(FirmwareInterface* fi, const char* latch)
{
    return {fi, latch, 0, -1023, 1023, 1};
}

/// In codes a volt at the connector, which carries half of what the ADC reads.
double sensitivity(double codes, double adcVolts)
{
    return 2.0 * codes / adcVolts;
}

double sensitivity(SearchPoint from, SearchPoint to)
{
    return sensitivity(to.code - from.code, to.volts - from.volts);
}

/// As a share of `coarse`, the sensitivity of the other range.
double sensitivity(SearchPoint from, SearchPoint to, double coarse)
{
    return sensitivity(to.code - from.code, (to.volts - from.volts) * coarse);
}

void logPair(const Labels& labels, const PerAxis<double>& values)
{
    logFirstValue(labels[I], values[I]);
    logValue(labels[Q], values[Q]);
}

/// For the last results of a stage, which an empty line follows.
void logLastPair(const Labels& labels, const PerAxis<double>& values)
{
    logValue(labels[I], values[I]);
    logText(HIGH, "%-20s%12.9g\n\n", labels[Q], values[Q]);
}

/// Measures how far each of the board's offset DACs moves the external outputs.
class Sensitivities {
public:
    Sensitivities(FirmwareInterface* fi, ImpairmentArray& impairments)
        : m_fi{*fi},
          m_impairments{impairments},
          m_output{settledDetector(fi, "BB: ADC_EXT_I"), settledDetector(fi, "BB: ADC_EXT_Q")},
          m_modulatorInput{settledDetector(fi, "BB: ADC_INT_I"), settledDetector(fi, "BB: ADC_INT_Q")},
          m_commonMode{{{fi, plan("MinimizeOffset Iteration - BB: IQ_EXT_I_CM_DAC", 6800),
                         centredDac(fi, bb::IQ_EXT_I_CM_DAC), m_output[I]},
                        {fi, plan("MinimizeOffset Iteration - BB: IQ_EXT_Q_CM_DAC", 6800),
                         centredDac(fi, bb::IQ_EXT_Q_CM_DAC), m_output[Q]}}},
          m_offset{{{fi, plan("MinimizeOffset Iteration - BB: IQ_I_OFFSET_DAC", 6200),
                     offsetDac(fi, bb::IQ_I_OFFSET_DAC), m_output[I]},
                    {fi, plan("MinimizeOffset Iteration - BB: IQ_Q_OFFSET_DAC", 6200),
                     offsetDac(fi, bb::IQ_Q_OFFSET_DAC), m_output[Q]}}},
          m_modulatorOffset{{{fi, plan("MinimzeOffset Iteration - BB: KEST_I_OFFSET_DAC", 62100),
                              centredDac(fi, bb::KEST_I_OFFSET_DAC), m_modulatorInput[I]},
                             {fi, plan("MinimizeOffset Iteration - BB: KEST_Q_OFFSET_DAC", 62100),
                              centredDac(fi, bb::KEST_Q_OFFSET_DAC), m_modulatorInput[Q]}}}
    {
        settleAtCirclePoint(CIRCLE_CENTRE);
        m_fi.setLatch(bb::IQ_CM_DAC_FINE_ENABLE, 0);
        matchGainDacs(m_fi);
        awaitCommands(m_fi);
    }

    /// Leaves the outputs at 0 V.
    bool measureCommonMode()
    {
        const auto zero = seekCommonMode(0.0, {"extICmDac1: ", "extQCmDac1: "}, {"extICmMeas1: ", "extQCmMeas1: "});
        const auto high =
            seekCommonMode(kCoarseSpanVolts, {"extICmDac2: ", "extQCmDac2: "}, {"extICmMeas2: ", "extQCmMeas2: "});
        const PerAxis<double> coarse{sensitivity(zero[I], high[I]), sensitivity(zero[Q], high[Q])};
        logPair({"extICmDacSens: ", "extQCmDacSens: "}, keep(COMMON_MODE, coarse));

        m_fi.setLatch(bb::IQ_CM_DAC_FINE_ENABLE, 1);
        const auto fine = seekCommonMode(kFineSpanVolts, {"extICmDac2Fine: ", "extQCmDac2Fine: "},
                                         {"extICmMeas2Fine: ", "extQCmMeas2Fine: "});
        m_fineGain = checked({sensitivity(zero[I], fine[I], coarse[I]), sensitivity(zero[Q], fine[Q], coarse[Q])});
        logPair({"extICmDacSensFine: ", "extQCmDacSensFine: "}, m_fineGain);

        m_fi.setLatch(bb::IQ_CM_DAC_FINE_ENABLE, 0);
        for (const Axis axis : kAxes) {
            m_commonMode[axis].apply(zero[axis].code);
        }
        return m_ok;
    }

    /// Leaves the offsets in place for measureModulatorOffsets.
    bool measureOffsets()
    {
        seekOffset(I, {"iOffsetDac1: ", "iOffsetMeas1: ", "iOffsetDac2: ", "iOffsetMeas2: "});
        seekOffset(Q, {"qOffsetDac1: ", "qOffsetMeas1: ", "qOffsetDac2: ", "qOffsetMeas2: "});
        const PerAxis<double> differential{sensitivity(m_offsetStart[I], m_offsetEnd[I]),
                                           sensitivity(m_offsetStart[Q], m_offsetEnd[Q])};
        logLastPair({"extIOffsetDiffSens: ", "extQOffsetDiffSens: "}, keep(DIFFERENTIAL_OFFSET, differential));

        settleAtCirclePoint(CIRCLE_DIAGONAL);
        const PerAxis<double> fullScaleVolts{m_output[I].makeMeas(), m_output[Q].makeMeas()};
        const auto codesAPercent = [&](Axis axis) {
            return differential[axis] * 0.5 * (fullScaleVolts[axis] - m_offsetStart[axis].volts) / 100.0;
        };
        logPair({"iOffsetDacFS: ", "qOffsetDacFS: "}, fullScaleVolts);
        logPair({"iOffsetDacFSSens: ", "qOffsetDacFSSens: "},
                keep(FULL_SCALE_OFFSET, {codesAPercent(I), codesAPercent(Q)}));
        settleAtCirclePoint(CIRCLE_CENTRE);
        return m_ok;
    }

    /// The modulator's own DACs do not reach the external outputs. They are moved until they do at its input what the
    /// offset DACs did, whose effect outside is known.
    bool measureModulatorOffsets()
    {
        constexpr Labels kEndLabels{"KestIOffsetDac2: ", "KestQOffsetDac2: "};
        const PerAxis<double> targetVolts{m_modulatorInput[I].makeMeas(), m_modulatorInput[Q].makeMeas()};
        for (const Axis axis : kAxes) {
            m_offset[axis].apply(m_offsetStart[axis].code);
        }
        const PerAxis<double> start{m_modulatorOffset[I].code(), m_modulatorOffset[Q].code()};
        logPair({"KestIOffsetDac1: ", "KestQOffsetDac1: "}, start);

        for (const Axis axis : kAxes) {
            m_ok &= m_modulatorOffset[axis].seek(targetVolts[axis]);
            const double end = m_modulatorOffset[axis].code();
            logFirstValue(kEndLabels[axis], end);
            m_modulator[axis] = sensitivity(end - start[axis], m_offsetEnd[axis].volts - m_offsetStart[axis].volts);
        }
        logLastPair({"kestIOffsetDacSens: ", "kestQOffsetDacSens: "}, keep(MODULATOR_OFFSET, m_modulator));

        for (const Axis axis : kAxes) {
            m_modulatorOffset[axis].apply(start[axis]);
        }
        settleAtCirclePoint(CIRCLE_DIAGONAL);
        return m_ok;
    }

    bool write() const
    {
        return writeResults({{m_impairments.name(), m_impairments.values()},
                             {bb_array::IQ_EXT_OUT_FINE_OFFSET_GAIN, m_fineGain},
                             {bb_array::IQ_I_KESTAVIN_EXT_OFST_SENS, alone(m_modulator[I])},
                             {bb_array::IQ_Q_KESTAVIN_EXT_OFST_SENS, alone(m_modulator[Q])}});
    }

private:
    PerAxis<SearchPoint> seekCommonMode(double volts, const Labels& codeLabels, const Labels& voltsLabels)
    {
        PerAxis<SearchPoint> found{};
        for (const Axis axis : kAxes) {
            m_ok &= m_commonMode[axis].seek(volts);
            found[axis] = m_commonMode[axis].point();
            logFirstValue(codeLabels[axis], found[axis].code);
            logValue(voltsLabels[axis], found[axis].volts);
        }
        return found;
    }

    void seekOffset(Axis axis, const std::array<const char*, 4>& labels)
    {
        m_offsetStart[axis] = {m_offset[axis].code(), m_output[axis].makeMeas()};
        m_ok &= m_offset[axis].seekFromLastReading(kOffsetSpanVolts);
        m_offsetEnd[axis] = m_offset[axis].point();
        logFirstValue(labels[0], m_offsetStart[axis].code);
        logValue(labels[1], m_offsetStart[axis].volts);
        logValue(labels[2], m_offsetEnd[axis].code);
        logValue(labels[3], m_offsetEnd[axis].volts);
    }

    PerAxis<double> keep(Element element, const PerAxis<double>& values)
    {
        m_impairments[element] = values[I];
        m_impairments[element + 1] = values[Q];
        return checked(values);
    }

    /// A search for what a stuck ADC reads anyway succeeds without moving its DAC, which gives a sensitivity of 0.
    PerAxis<double> checked(const PerAxis<double>& values)
    {
        if (m_ok && !(std::isnormal(values[I]) && std::isnormal(values[Q]))) {
            logError("calIqImpairmentScaling", "The ADC does not follow the DACs: sensitivities of %g and %g.",
                     values[I], values[Q]);
            m_ok = false;
        }
        return values;
    }

    FirmwareInterface& m_fi;
    ImpairmentArray& m_impairments;
    PerAxis<Abus_Meas> m_output;
    PerAxis<Abus_Meas> m_modulatorInput;
    PerAxis<OutputSearch<Dac_Setting>> m_commonMode;
    PerAxis<OutputSearch<IqOffset_Dac_Setting>> m_offset;
    PerAxis<OutputSearch<Dac_Setting>> m_modulatorOffset;

    PerAxis<SearchPoint> m_offsetStart{};
    PerAxis<SearchPoint> m_offsetEnd{};
    PerAxis<double> m_fineGain{};
    PerAxis<double> m_modulator{};
    bool m_ok = true;
};

} // namespace

bool CalIq::calIqImpairmentScaling()
{
    const auto step = qualified("calIqImpairmentScaling");
    logStepBegin("IQ Impairment Senstivity Calibration: ", step.c_str());
    bool ok = !Utils::checkInstErrors();
    ImpairmentArray impairments{bb_array::IQ_IMPAIRMENT_SCALING};
    if (!impairments.read()) {
        return endStep(step.c_str(), false);
    }
    zeroGainRatio(*m_fi);
    Sensitivities sensitivities{m_fi, impairments};

    if (ok) {
        ok = sensitivities.measureCommonMode();
    }
    if (!Utils::incPercentComplete() && ok) {
        ok = sensitivities.measureOffsets();
    }
    if (!Utils::incPercentComplete() && ok) {
        ok = sensitivities.measureModulatorOffsets();
    }

    const bool aborted = Utils::incPercentComplete();
    ok &= !Utils::checkInstErrors();
    if (ok && !aborted) {
        ok = sensitivities.write();
    }
    return endStep(step.c_str(), ok);
}

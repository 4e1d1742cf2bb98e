/*
 * Sets up searches that drive the voltage at the ALC loop integrator to 0 V: one for the ALC
 * offset DAC and four for the IQ corrections. For a correction, the search moves a setting and
 * reads a walk, which in turn measures through its own detector. These parts refer to one another
 * by address, so a setting must outlive its search, and member order decides what exists first.
 * The caller's first voltage is handed down as the starting reading of detector, walk and search.
 */
#include "calibration/iq/IqSearches.h"

#include "calibration/iq/IqStep.h"
#include "framework/support/Latches.h"

namespace {

constexpr const char* kIntegrator = "RF: ALC_LOOP_INT";
constexpr double kRailVolts = 12.0;
// The limit on either side of 0. At a kGainResolution of 0.000025 that is 3400 steps each way.
constexpr double kMostGainRatio = 0.085;

constexpr CircleSearch::Plan kQuad{.name = "MinimizeOffset Iteration - BB: QUAD_DAC",
                                   .walkName = "Quad Delta",
                                   .point = kIntegrator,
                                   .type = QUAD_IMB_DELTA};
constexpr CircleSearch::Plan kGain{.name = "MinimizeOffset Iteration - BB: IQ_I_GAIN_DAC",
                                   .walkName = "Gain Delta",
                                   .point = kIntegrator,
                                   .type = GAIN_IMB_DELTA};
// Has the same walk name as the Q offset plan; the type is what tells the two walks apart.
constexpr CircleSearch::Plan kIOffset{.name = "MinimizeOffset Iteration - BB: KEST_I_OFFSET_DAC",
                                      .walkName = "IqDelta_Meas - RF: ALC_LOOP_INT",
                                      .point = kIntegrator,
                                      .type = I_OFFSET_DELTA};
constexpr CircleSearch::Plan kQOffset{.name = "MinimizeOffset Iteration - BB: KEST_Q_OFFSET_DAC",
                                      .walkName = "IqDelta_Meas - RF: ALC_LOOP_INT",
                                      .point = kIntegrator,
                                      .type = Q_OFFSET_DELTA};

Abus_Meas nullingDetector(FirmwareInterface* fi, const char* point, double firstVolts)
{
    return {fi, point, firstVolts, kNullingDelayMsec, kNullingSampling.averages, kNullingSampling.period};
}

MinimizeOffset_Iteration::Parameters nullFrom(const Setting& setting, double firstVolts, double tolerance)
{
    return {
        .initialSetting = setting.getSetting(), .initialMeas = firstVolts, .desiredMeas = 0.0, .tolerance = tolerance};
}

} // namespace

// Members are initialized in the order of the struct: the integrator must exist before it is read,
// and the search starts from that reading. Declaring firstVolts after search would hand over an
// uninitialized value.
AlcOffsetSearch::AlcOffsetSearch(FirmwareInterface* fi, Dac_Setting& dac)
    : integrator{nullingDetector(fi, kIntegrator, 0.0)},
      firstVolts{integrator.makeMeas()},
      search{fi, "MinimizeOffset Iteration - RF: ALC_MOD_OFFSET_DAC", &dac, &integrator,
             nullFrom(dac, firstVolts, kAlcToleranceVolts)}
{}

CircleSearch::CircleSearch(FirmwareInterface* fi, const Plan& plan, Setting& setting, double tolerance,
                           double firstVolts, double scale)
    : detector{nullingDetector(fi, plan.point, firstVolts)},
      walk{fi, plan.walkName, &detector, plan.type, firstVolts, -kRailVolts, kRailVolts, scale},
      search{fi, plan.name, &setting, &walk, nullFrom(setting, firstVolts, tolerance)}
{}

// The settings are declared ahead of the searches, which take their addresses and starting values.
// Both offsets share one tolerance.
IqSearches::IqSearches(FirmwareInterface* fi, const IqTolerances& tolerances, double firstVolts, double scale)
    : m_quadDac{centredDac(fi, bb::QUAD_DAC)},
      m_gainRatio(fi, "DIAG:BBG:CAL:GAIN RATIO,", kGainRatioQuery, 0.0, -kMostGainRatio, kMostGainRatio,
                  kGainResolution, TERM_NONE),
      m_iOffsetDac{centredDac(fi, bb::KEST_I_OFFSET_DAC)},
      m_qOffsetDac{centredDac(fi, bb::KEST_Q_OFFSET_DAC)},
      m_quad{fi, kQuad, m_quadDac, tolerances.quad, firstVolts, scale},
      m_gain{fi, kGain, m_gainRatio, tolerances.gain, firstVolts, scale},
      m_iOff{fi, kIOffset, m_iOffsetDac, tolerances.offset, firstVolts, scale},
      m_qOff{fi, kQOffset, m_qOffsetDac, tolerances.offset, firstVolts, scale}
{}

PerCorrection<double> IqSearches::settings() const
{
    // The order must follow IqCorrection, so that an index of IQ_GAIN, which is 1, finds the gain
    // ratio.
    return {m_quadDac.getSetting(), m_gainRatio.getSetting(), m_iOffsetDac.getSetting(), m_qOffsetDac.getSetting()};
}

void IqSearches::readSettings()
{
    for (const IqCorrection each : kIqCorrections) {
        (*this)[each].readSetting();
    }
}

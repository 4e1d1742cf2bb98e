/*
 * Brings the multiplier's input and output detectors to wanted voltages by searching over its
 * attenuator and gain codes, and turns the error that remains into a factor for the high-band
 * detector's reading. A caller tunes first, then levels the multiplier, then reads the corrected
 * detector with the error that the levelling returned. The object keeps no results of its own:
 * what one call hands to the next is the state of the instrument's latches and the values the
 * caller passes on.
 */
#include "selftest/microwave/MultiplierDetectors.h"

#include "framework/measure/DacSearch.h"
#include "selftest/microwave/AlcDetectorSearch.h"
#include "selftest/microwave/MwPoints.h"
#include "selftest/microwave/MwSettleWaits.h"
#include "selftest/pattern/LevelLoopSteps.h"
#include "selftest/pattern/LoggedReading.h"

#include <cmath>
#include <string_view>

namespace {

/// A multiplier that cannot reach its target at full gain still serves if it gives this much of it.
constexpr double kUsableFraction = 0.45;

} // namespace

void MultiplierDetectors::setDutFreq(double hertz) const
{
    initOutputAt(m_fi, hertz);
    logText(MEDIUM, "\nSetting DUT freq to %f GHz.\n", hertz / 1e9);
}

double MultiplierDetectors::readAbus(const char* point) const
{
    // The qualified name reaches the free function, which this member hides. 300 samples at 200
    // microseconds span about 60 ms.
    return ::readAbus(m_fi, point, {.delayMsec = 50, .sampling = {Averages{300}, PeriodUsec{200}}});
}

void MultiplierDetectors::detSettled() const
{
    waitUntilSettled(m_fi, kMwHighBandDetectorWait, mw_point::HIBx10);
}

void MultiplierDetectors::reSetModCurrent(int levelDac, uint32_t modOffsetDac) const
{
    setLatches(m_fi, {{mw::ALC_OPEN_LOOP_H, 1},
                      {mw::ALC_RF_OFF_L, 1},
                      {mw::ALC_LVL_DAC, levelDac},
                      {mw::ALC_MOD_OFFSET_DAC, modOffsetDac}});
}

double MultiplierDetectors::set20MultDetLvl(const MultiplierLevels& levels, const MultiplierLevelling& how) const
{
    if (how.opensModulatorOutput) {
        m_fi.setLatch(mw::MOD_OUT_OPEN_H, 1);
    }
    // The start codes are written before either search, so the input search runs with the output
    // settings already near their final place.
    setLatches(m_fi, {{mw::MULT20_GAIN_DAC, levels.gainDac},
                      {mw::MULT20_ATTEN1, levels.atten1},
                      {mw::MULT20_ATTEN2, levels.atten2}});
    // The input comes first because its attenuator also changes the output. If it fails, the
    // output search is not run.
    if (!setInputLevel(levels) || !setOutputLevel(levels, how.usesGainDac)) {
        return kFailedSearch;
    }

    if (how.settlesAndLogsResult) {
        detSettled();
    }
    const double volts =
        how.settlesAndLogsResult ? readAbus(mw_point::MULT20_OUTP) : readPoint(m_fi, mw_point::MULT20_OUTP);
    if (how.opensModulatorOutput) {
        m_fi.setLatch(mw::MOD_OUT_OPEN_H, 0);
    }
    // With a target of -2.17 V and a reading of -2.15 V the error is +0.02 V. As the detector is
    // negative, a positive error means too little output.
    return volts - levels.outputVolts;
}

double MultiplierDetectors::setAlcDetOut(int levelDac, const AlcDetectorTarget& target) const
{
    // The loop has to be open here, or it would work against the offset DAC that the search moves.
    setLatches(m_fi, {{mw::ALC_OPEN_LOOP_H, 1}, {mw::ALC_RF_OFF_L, 1}, {mw::ALC_LVL_DAC, levelDac}});
    detSettled();
    if (!steerAlcDetector(m_fi, {.dacName = target.dacName,
                                 .lower = 300,
                                 .delayMsec = target.delayMsec,
                                 .sampling = {Averages{500}, PeriodUsec{100}},
                                 .targetVolts = target.volts,
                                 .toleranceVolts = 0.001})) {
        return kFailedSearch;
    }
    m_fi.delayMsec(150);
    // Gives a fresh reading, not the target, so the rest that the 1 mV tolerance allows is carried
    // into the caller's comparisons.
    return readAbus(mw_point::HIBx10);
}

double MultiplierDetectors::correctionFactor(double errorVolts, double coefficient)
{
    // An error of 0 gives 1. With a coefficient of -0.29, an error of +0.1 V gives 1 /
    // exp(-0.029), about 1.029, which makes up for the missing drive.
    return 1.0 / std::exp(errorVolts * coefficient);
}

double MultiplierDetectors::multDetErrCor(double errorVolts, double coefficient)
{
    const double factor = correctionFactor(errorVolts, coefficient);
    logText(MEDIUM, "20Multiplier output detector error correction factor = %f .\n", factor);
    return factor;
}

double MultiplierDetectors::readCorrectedDetector(double errorVolts, double coefficient) const
{
    const double volts = readAbus(mw_point::HIBx10);
    return volts * multDetErrCor(errorVolts, coefficient);
}

bool MultiplierDetectors::MultDetSet(const char* settingName, const char* pointName, double targetVolts,
                                     int startCode) const
{
    const Text<100> name{"MinimizeOffset Iteration - %s", settingName};
    const DacSearch search{.name = name.c_str(),
                           .latch = settingName,
                           .lower = 0,
                           .upper = std::string_view{settingName} == mw::MULT20_GAIN_DAC ? 4095 : 63,
                           .start = startCode,
                           .point = pointName,
                           .delayMsec = 300,
                           .sampling = {Averages{50}, PeriodUsec{50}},
                           .target = targetVolts,
                           .tolerance = 0.01};
    const DacSearchOutcome outcome =
        searchDac(m_fi, search, "Moving %s such that %s is at %f V.\n", settingName, pointName, targetVolts);
    if (outcome) {
        return true;
    }

    // Magnitudes are compared because the output detector is negative. For a target of -4.04 V the
    // bound is about 1.82 V: a search that ended at the maximum with -1.9 V passes, and the caller
    // then measures the large error that is left.
    const double reached = std::abs(readPoint(m_fi, pointName));
    if (outcome.errorFlag == OFFSET_AT_MAXIMUM && reached >= kUsableFraction * std::abs(targetVolts)) {
        return true;
    }
    logText(MEDIUM, "Iteration failed....\n Setting %s at 0 and returning -999 for Output Det error.\n", settingName);
    // For an attenuator, code 0 is the strongest attenuation, 31.5 dB.
    m_fi.setLatch(settingName, 0);
    return false;
}

/// After a failure the switch stays at the input detector.
bool MultiplierDetectors::setInputLevel(const MultiplierLevels& levels) const
{
    // The band's own setting is kept, as the input detector can be read only with the switch moved
    // away from it. It has to be back before the output is searched.
    const uint32_t band = m_fi.readLatch(mw::MULT20_SW);
    m_fi.setLatch(mw::MULT20_SW, kSwitchToInputDetector);
    m_fi.delayMsec(250);
    if (!MultDetSet(mw::MULT20_ATTEN1, mw_point::MULT20_INP, levels.inputVolts, levels.atten1)) {
        return false;
    }
    m_fi.setLatch(mw::MULT20_SW, band);
    detSettled();
    return true;
}

/// Only the bands above 10 GHz pass through the amplifier that the gain DAC controls.
bool MultiplierDetectors::setOutputLevel(const MultiplierLevels& levels, bool usesGainDac) const
{
    // The frequency is the instrument's present one, so tuning has to come before levelling.
    // Exactly 10 GHz still uses the second attenuator.
    if (usesGainDac && m_fi.getOutputFrequency() > 10e9) {
        return MultDetSet(mw::MULT20_GAIN_DAC, mw_point::MULT20_OUTP, levels.outputVolts, levels.gainDac);
    }
    return MultDetSet(mw::MULT20_ATTEN2, mw_point::MULT20_OUTP, levels.outputVolts, levels.atten2);
}

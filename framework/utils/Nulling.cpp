/*
 * Adjusts DACs until a measured voltage is zero or a carrier is smallest. The null searches
 * describe the DAC, its range, the measuring point and the tolerance in a DacSearch and leave the
 * work to searchDac; two of them then return the code and voltage through readBackNull.
 * minimizeOxbRF instead builds a setting and a measurement and passes them to findMinMax.
 */
#include "framework/measure/Abus_Meas.h"
#include "framework/measure/DacSearch.h"
#include "framework/measure/Dac_Setting.h"
#include "framework/measure/FindMinMax_Iteration.h"
#include "framework/support/Latches.h"
#include "framework/utils/CalTestUtils.h"

namespace {

// The failure text names the park code in words, so the two must be changed together; the same
// holds for the other searches here.
constexpr DacSearch kSynthIntegratorNull{
    .name = "MinimizeOffset Iteraton - RF: SYNTH_PRETUNE_DAC",
    .latch = rf::SYNTH_PRETUNE_DAC,
    .lower = 0,
    .upper = 4095,
    .point = "RF: INT_OUTPUT",
    .delayMsec = 250,
    .tolerance = 0.0015,
    .failureText =
        "Iteration failed....\nSetting RF: SYNTH_PRETUNE_DAC at 0 and returning -15 as the RF: INT_OUTPUT.\n",
    .parkCode = 0,
};

// Has no measuring point, because zeroLoopInt chooses it at run time.
constexpr DacSearch kAlcIntegratorNull{
    .name = "MinimizeOffset Iteraton - RF: ALC_MOD_OFFSET_DAC",
    .latch = rf::ALC_MOD_OFFSET_DAC,
    .lower = 600,
    .upper = 4095,
    .delayMsec = 1000,
    .sampling = {Averages{2048}, PeriodUsec{20}},
    .tolerance = 0.005,
    .failureText =
        "Iteration failed....\n Setting RF: ALC_MOD_OFFSET_DAC at 4095 and returning -15 as the RF: ALC_LOOP_INT.\n",
    .parkCode = 4095,
};

constexpr int kOffsetDacFullScale = 65535;

Text<30> offsetDacOf(char channel)
{
    return Text<30>{"BB: KEST_%c_OFFSET_DAC", channel};
}

} // namespace

bool CalTestUtils::zeroIntOutVoltage(int& dac, double& volts)
{
    const auto outcome =
        searchDac(*m_fi, kSynthIntegratorNull, "Moving RF: SYNTH_PRETUNE_DAC such that the RF: INT_OUTPUT is at 0V\n");
    return readBackNull(*m_fi, kSynthIntegratorNull, outcome, dac, volts);
}

// The search starts from the code that the DAC holds on entry. The measuring point and the second
// latch write depend on isMw().
bool CalTestUtils::zeroLoopInt(int& dac, double& volts)
{
    m_fi->setLatch(rf::ALC_SPEEDUP, 0);
    const uint32_t start = m_fi->readLatch(rf::ALC_MOD_OFFSET_DAC);
    const DacSearch search = kAlcIntegratorNull.from(start).at(isMw() ? "MW: INT_OUT" : "RF: ALC_LOOP_INT");
    m_fi->setLatch(isMw() ? mw::ALC_SPEEDUP_L : rf::ALC_SPEEDUP, 0);

    const auto outcome =
        searchDac(*m_fi, search, "Moving RF: ALC_MOD_OFFSET_DAC such that %s is at 0V\n", search.point);
    const bool nulled = readBackNull(*m_fi, search, outcome, dac, volts);
    if (outcome) {
        m_fi->setLatch(rf::ALC_SPEEDUP, 1);
    }
    return nulled;
}

void CalTestUtils::zeroIQIntOffset(char channel)
{
    // These texts are named locals because the search takes their character pointers; they have to
    // live until searchDac returns.
    const auto latch = offsetDacOf(channel);
    const Text<60> name{"MinimizeOffset Iteration - BB: KEST_%c_OFFSET_DAC", channel};
    const Text<20> point{"BB: ADC_INT_%c", channel};
    const Text<80> failureText{"Iteration failed....\nSetting BB: KEST_%c_OFFSET_DAC to 0.\n", channel};
    const DacSearch search{
        .name = name.c_str(),
        .latch = latch.c_str(),
        .lower = 0,
        .upper = kOffsetDacFullScale,
        .point = point.c_str(),
        .delayMsec = 100,
        .sampling = {Averages{20}, PeriodUsec{256}},
        .tolerance = 0.005,
        .failureText = failureText.c_str(),
        .parkCode = 0,
    };
    // The outcome is not passed on, so a caller learns of a failure only from the log.
    searchDac(*m_fi, search, "Moving BB: KEST_%c_OFFSET_DAC such that BB: ADC_INT_%c is at 0V.\n", channel, channel);
}

void CalTestUtils::minimizeOxbRF(char channel)
{
    const auto latch = offsetDacOf(channel);
    const double start = m_fi->readLatch(latch.c_str());
    // The search works through pointers to this object and to the carrier measurement, so both are
    // declared before it and outlive it.
    Dac_Setting dac{m_fi, latch.c_str(), start, 0, kOffsetDacFullScale, 1};
    Abus_Meas carrier{m_fi, "BB: ABUS_VECTOR_BRD_OUT", 0.0, 100, Averages{5}, PeriodUsec{64}};
    const Text<60> name{"FindMinMax Iteration - BB: KEST_%c_OFFSET_DAC", channel};
    // The initial reading is taken here, at the present code; findMinMax measures that setting
    // again before its first trial.
    FindMinMax_Iteration search{m_fi,
                                name.c_str(),
                                &dac,
                                &carrier,
                                {.initialSetting = start, .initialMeas = carrier.makeMeas(), .tolerance = 0.01}};

    logText(MEDIUM, "Moving BB: KEST_%c_OFFSET_DAC such that BB: ABUS_VECTOR_BRD_OUT is minimized.\n", channel);
    // findMinMax needs somewhere to put these, but they are not used afterwards.
    int passes = 0;
    int errorFlag = 0;
    findMinMax(search, passes, errorFlag);
}

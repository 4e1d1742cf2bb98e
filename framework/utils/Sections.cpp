#include "framework/support/Hardware.h"
#include "framework/support/Latches.h"
#include "framework/utils/CalTestUtils.h"

#include <limits>

namespace {

constexpr double kNoUpperEdge = std::numeric_limits<double>::infinity();

constexpr int kAttenStepDb = 5;
constexpr int kBypassDb = -1;
constexpr uint32_t kBypassCode = 254;

/// 0 to 130 dB.
constexpr std::array<uint8_t, 27> kRfAttenCodes{255, 253, 125, 249, 121, 185, 57, 233, 105, 169, 41, 217, 89, 153,
                                                25,  201, 73,  137, 9,   209, 81, 145, 17,  193, 65, 129, 1};

bool isAttenStep(int dB, int maxDb)
{
    return dB >= 0 && dB <= maxDb && dB % kAttenStepDb == 0;
}

std::optional<uint32_t> rfAttenCode(int dB)
{
    if (dB == kBypassDb) {
        return kBypassCode;
    }
    if (!isAttenStep(dB, 130)) {
        return std::nullopt;
    }
    return kRfAttenCodes[dB / kAttenStepDb];
}

std::optional<uint32_t> mwAttenCode(int dB)
{
    if (!isAttenStep(dB, 115)) {
        return std::nullopt;
    }
    return dB < 40 ? dB / kAttenStepDb : 16 + (dB - 40) / kAttenStepDb;
}

bool setAttenuator(const char* where, const char* latch, int dB, std::optional<uint32_t> code)
{
    if (!code) {
        logError(where, "Invalid Attenuator value: %5d\n", dB);
        return false;
    }
    CalTestUtils::getFirmwareInterface()->setLatch(latch, *code);
    return true;
}

struct SynthBand {
    double belowHz;
    int filter;
    int divider;
    bool includesEdge = false;
};

constexpr SynthBand kSynthBands[] = {
    {.belowHz = 300e6, .filter = 1, .divider = 99},
    {.belowHz = 375e6, .filter = 5, .divider = 99},
    {.belowHz = 475e6, .filter = 2, .divider = 69},
    {.belowHz = 600e6, .filter = 1, .divider = 69},
    {.belowHz = 750e6, .filter = 5, .divider = 33},
    {.belowHz = 950e6, .filter = 2, .divider = 56},
    {.belowHz = 1.2e9, .filter = 1, .divider = 0},
    {.belowHz = 1.5e9, .filter = 5, .divider = 0},
    {.belowHz = 1.9e9, .filter = 66, .divider = 116},
    {.belowHz = 2.4e9, .filter = 65, .divider = 116},
    {.belowHz = 3.000001e9, .filter = 69, .divider = 116, .includesEdge = true},
    {.belowHz = 3.8e9, .filter = 114, .divider = 116},
    {.belowHz = 4.8e9, .filter = 121, .divider = 116},
    {.belowHz = kNoUpperEdge, .filter = 109, .divider = 116},
};

struct BasebandFilter {
    double belowHz;
    int code;
    bool includesEdge = false;
};

constexpr BasebandFilter kBasebandFilters[] = {
    {250e6, 171}, {396e6, 91},       {628e6, 11},  {1e9, 251},          {1.55e9, 171},
    {2.5e9, 255}, {3.000001e9, 243}, {4.5e9, 252}, {kNoUpperEdge, 254},
};

/// The first band that holds the frequency, else the last.
template <class Band, std::size_t Count>
const Band& findBand(const Band (&bands)[Count], double hz)
{
    for (const Band& band : bands) {
        if (hz < band.belowHz || (band.includesEdge && hz == band.belowHz)) {
            return band;
        }
    }
    return bands[Count - 1];
}

uint32_t detectorBandwidthCode(double bandwidthHz)
{
    if (bandwidthHz > 50e6) {
        return 7;
    }
    if (bandwidthHz > 25e6) {
        return 6;
    }
    if (bandwidthHz > 500e3) {
        return 5;
    }
    return bandwidthHz >= 100e3 ? 3 : 0;
}

constexpr LatchWrite kMicrowaveOutputState[] = {
    {rf::ALC_MOD_BIAS_DAC, 2048},
    {rf::ALC_MOD_OFFSET_DAC, 2048},
    {rf::ALC_AM_ENABLE, 0},
    {rf::ALC_AM_INPUT_DAC, 0},
    {rf::RF_PULSE_MOD_MUX, 1},
    {rf::MOD_PATH, 0},
    {mw::ATTEN, 31},
    {mw::ALC_AM_ENABLE_L, 0},
    {mw::ALC_BLANK_L, 1},
    {mw::LOG_BREAKPT_DAC, 2048},
    {mw::ALC_MOD_OFFSET_DAC, 2048},
    {mw::ALC_MODGAIN, 90},
    {mw::ALC_MOD_LIN_DAC, 2048},
    {mw::ALC_BULK_R_DAC, 2048},
    {mw::ALC_HOLD_L, 1},
    {mw::ALC_HOLD_MUX, 1},
    {mw::ALC_LVL_DAC, 32768},
    {mw::DET_OFFSET_DAC, 2048},
    {mw::LB_DET_BW_SEL, 7},
    {mw::ALC_OPEN_LOOP_H, 0},
    {mw::ALC_RF_OFF_L, 0},
    {mw::ALC_SPEEDUP_L, 0},
    {mw::BURST_PULSE_MUX, 1},
    {mw::DETLVL_X11_L, 1},
    {mw::POWER_LIMIT_DAC, 4095},
    {mw::POWER_LIMIT_SEL, 0},
    {mw::ALT_POWER_MUX, 0},
    {mw::MOD_OUT_OFF_L, 1},
    {mw::MOD_OUT_OPEN_H, 0},
};

/// The main board's level loop closed, with its DACs at mid-scale and the RF off.
void centreLevelLoop(FirmwareInterface& fi, int detectorBandwidth)
{
    setLatches(fi, {{rf::ALC_AM_ENABLE, 0},
                    {rf::ALC_BLANK_L, 1},
                    {rf::ALC_LOG_OFFSET_DAC, 2048},
                    {rf::ALC_TC_ADJ_DAC, 2091},
                    {rf::ALC_MOD_OFFSET_DAC, 2048},
                    {rf::ALC_MOD_BIAS_DAC, 2048},
                    {rf::ALC_BULK_R_DAC, 2048},
                    {rf::ALC_AM_INPUT_DAC, 0},
                    {rf::ALC_REF_DAC, 2048},
                    {rf::ALC_DETECTOR_OFFSET_DAC, 2048},
                    {rf::ALC_DET_BW_SEL, detectorBandwidth},
                    {rf::ALC_INT_GATE_HOLD, 1},
                    {rf::ALC_OPEN_LOOP_H, 0},
                    {rf::ALC_RF_OFF_L, 0},
                    {rf::ALC_SPEEDUP, 1},
                    {rf::RF_PULSE_MOD_MUX, 1}});
}

} // namespace

void CalTestUtils::initReference()
{
    setLatches(*m_fi, {{rf::ATTEN, 1}, {rf::REF_DIVIDER, 3}, {rf::REF_CTL, 1}});
    writeScpiSource(":DIAG:REF:NF 40\n");
    setLatches(*m_fi, {{rf::REF_PLL_GAIN_BW, 155}, {rf::REF_INT_REF_OSC_TUNE_DAC, 8192}, {rf::REF_DOVREL_00, 1800}});
}

void CalTestUtils::initOutput()
{
    if (isMw()) {
        setLatches(*m_fi, kMicrowaveOutputState);
        return;
    }
    if (isDigital()) {
        writeScpiSource(":DM:STAT OFF\n");
    } else {
        rfBypass(true);
    }
    m_fi->setLatch(rf::ATTEN, 1);
    centreLevelLoop(*m_fi, 7);
    m_fi->setLatch(rf::MOD_PATH, 0);
    if (getHwId("RF") > 4) {
        m_fi->setLatch(rf::POWER_LIMIT_DAC, 4095);
    }
}

void CalTestUtils::initAttenuator()
{
    m_fi->setOutputFrequency(1e9);
    m_fi->setOutputPower(0.0);
    centreLevelLoop(*m_fi, 1);
}

bool CalTestUtils::attenControl(int dB)
{
    return isMw() ? mwAttenControl(dB) : rfAttenControl(dB);
}

bool CalTestUtils::rfAttenControl(int dB)
{
    return setAttenuator("CalTestUtils::attenControl", rf::ATTEN, dB, rfAttenCode(dB));
}

bool CalTestUtils::mwAttenControl(int dB)
{
    return setAttenuator("CalTestUtils::mwAttenControl", mw::ATTEN, dB, mwAttenCode(dB));
}

bool CalTestUtils::checkAttenuationLevel(int dB, double freqHz)
{
    const int desired = static_cast<int>(rfAttenCode(dB).value_or(0));
    const int active = static_cast<int>(m_fi->readLatch(rf::ATTEN));
    if (active != desired) {
        logError("CalTestUtils::checkAttenuationLevel",
                 "Freq (MHz): %#4.3f    Wrong Attenuation Level (Desired Latch = %3i, Active Latch = %3i)\n",
                 freqHz / 1e6, desired, active);
    }
    return active == desired;
}

void CalTestUtils::rfBypass(bool on)
{
    const uint32_t bands = m_fi->readLatch(rf::RF_BAND_SEL);
    m_fi->setLatch(rf::RF_BAND_SEL, on ? bands & 0x3 : bands | 0x4);
}

void CalTestUtils::setupSynthFiltersDividers(double hz)
{
    const SynthBand& band = findBand(kSynthBands, hz);
    logText(MEDIUM, "Setting RF: SYNTH_FILTER to %d.  Setting RF: SYNTH_DIVIDER to %d.\n", band.filter, band.divider);
    setLatches(*m_fi, {{rf::SYNTH_FILTER, band.filter}, {rf::SYNTH_DIVIDER, band.divider}});
}

void CalTestUtils::setupOxbellineFilters(double hz)
{
    const int code = findBand(kBasebandFilters, hz).code;
    logText(MEDIUM, "Setting BB: FILTER_SELECT to %d.\n", code);
    m_fi->setLatch(bb::FILTER_SELECT, code);
}

bool CalTestUtils::setSynthFreq(double hz, bool offset)
{
    const double synthHz = offset ? hz + 1e9 : hz;
    if (!offset && synthHz < 250e6) {
        m_fi->setLatch(rf::SYNTH_FILTER, 2);
        return writeSource("DIAG:FRAC:FREQ %f", 8 * synthHz);
    }
    if (synthHz > 6e9) {
        return writeSource("DIAG:FRAC:FREQ %f", synthHz / 2);
    }
    return writeSource("DIAG:SYNT:FREQ %f", synthHz);
}

void CalTestUtils::setALCDetBw(double bandwidthHz)
{
    const uint32_t code = detectorBandwidthCode(bandwidthHz);
    m_fi->setLatch(rf::ALC_DET_BW_SEL, code);
    if (m_fi->readLatch(rf::ALC_DET_BW_SEL) != code) {
        logError("CalTestUtils::setALCDetBw", "Error setting the RF: ALC_DET_BW_SEL latch.\n");
    }
}

std::optional<double> CalTestUtils::getRefNf()
{
    return query<20>(*m_fi, ":DIAG:REF:NF?").number();
}

double CalTestUtils::getN9vPtat()
{
    const double volts = readPoint(*m_fi, "MW: -9VPTAT");
    if (volts < -9.89) {
        // Beyond the bus's range: work it out from the main board's sensor, at 10 mV per kelvin.
        return -3.0 * ((readPoint(*m_fi, "RF: ALC_TC") + 2.7316) + 0.063);
    }
    return volts;
}

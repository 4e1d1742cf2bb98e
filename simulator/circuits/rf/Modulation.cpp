#include "simulator/circuits/rf/Modulation.h"

#include <algorithm>
#include <cmath>

namespace sim {
namespace {

constexpr double kReferenceVolts = 2.0;
constexpr double kDdsPeakVolts = 1.0;

} // namespace

Modulation::Modulation(Backplane& backplane) : m_backplane{backplane}
{
    CommandParser& commands = backplane.commands;
    commands.addSetting("[SOURce]:AM:STATe", m_settings.am);
    commands.addSetting("[SOURce]:FM:STATe", m_settings.fm);
    commands.addSetting("[SOURce]:PM:STATe", m_settings.pm);
    commands.addSetting("[SOURce]:PULM:STATe", m_settings.pulse);
    commands.addSetting("DIAGnostic:FRACn:MODulation:OBGAIN", m_settings.outOfBandGain);
    commands.addQuery("DIAGnostic:FRACn:MODulation:ADC?", [this](auto&) { return scpiNumber(fmAdc()); });
    commands.addCommand("DIAGnostic:MODSource:DC", [this](const Arguments& arguments) {
        m_settings.ddsVolts = kDdsPeakVolts * (arguments.choice({"MINimum", "GND", "MAXimum"}) - 1);
    });
    backplane.presetting.subscribe([this] { m_settings = {}; });

    backplane.addPoint("RF: +2V_REF", kReferenceVolts);
    backplane.addPoint("RF: +10V_REF", 10.003);
    backplane.addPoint("RF: DDS_OUTPUT", [this] { return m_settings.ddsVolts; });
    backplane.addPoint("RF: AM_OUTPUT", [this] { return amVolts(); });
    backplane.addPoint("RF: FM_OUTPUT", [this] { return fmVolts(); });
    backplane.addPoint("RF: FM_DAC",
                       [this] { return fmAdc() * m_settings.outOfBandGain * (2.0 + m_backplane.drift(0.018)); });
}

double Modulation::amDb() const
{
    constexpr uint32_t kLinear = 1;
    constexpr uint32_t kExponential = 2;
    const uint32_t mode = m_backplane.readLatch("RF: ALC_AM_ENABLE");
    if (mode != kLinear && mode != kExponential) {
        return 0.0;
    }
    // The depth DAC inverts.
    const double input = -amVolts() / kDdsPeakVolts * m_backplane.readLatch("RF: ALC_AM_INPUT_DAC") / 4096.0;
    return mode == kLinear ? 20.0 * std::log10(std::max(1.0 + 0.35 * input, 0.01)) : 25.5 * input;
}

/// Each multiplexer has three bits of the path latch. Its other inputs are grounded or external, and so at 0 V.
double Modulation::sourceVolts(int selectShift, double referenceVolts) const
{
    switch ((m_backplane.readLatch("RF: MOD_PATH") >> selectShift) & 0x7) {
    case 3:
        return referenceVolts;
    case 4:
        return m_settings.ddsVolts;
    default:
        return 0.0;
    }
}

double Modulation::amVolts() const
{
    return sourceVolts(0, kReferenceVolts);
}

/// The reference is divided down to fit the ADC.
double Modulation::fmVolts() const
{
    return sourceVolts(3, kReferenceVolts / 1.87);
}

/// As a fraction of full scale. The ADC's driver inverts, and it converts only while FM is on.
double Modulation::fmAdc() const
{
    return m_settings.fm ? -0.9 * fmVolts() : 0.0;
}

} // namespace sim

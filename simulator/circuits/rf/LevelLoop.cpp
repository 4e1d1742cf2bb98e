/*
 * Works out, each time it is asked, the level at which the loop settles for the present latches,
 * frequency and input; only the held integrator voltage is kept between calls. output() scales the
 * input to levelDb(), which limits the modulator's result by saturation and clamp. In a closed
 * loop that result depends on the integrator, so closedLoopVolts() solves for the voltage directly
 * and must not call levelDb(), or the two would recurse without end. The open-loop branch may call
 * it, because modulatorDb() then ignores the integrator.
 */
#include "simulator/circuits/rf/LevelLoop.h"

#include <algorithm>
#include <limits>

namespace sim {
namespace {

constexpr double kSwitchedOffDb = -200.0;
// Lies below the 13 V rail, so that an integrator driven there reads as unlevelled. With the loop
// open, 3 V per dB puts the limit at an error of about 2.7 dB.
constexpr double kUnlevelledVolts = 8.0;
constexpr uint32_t kLevelled = 0x02;

} // namespace

LevelLoop::LevelLoop(Backplane& backplane, const OutputLatches& latches, const LevelReference& reference,
                     const ModulatorDriver& driver, const LevelDetector& detector, const SignalSource& input)
    : m_backplane{backplane},
      m_latches{latches},
      m_reference{reference},
      m_driver{driver},
      m_detector{detector},
      m_input{input}
{
    constexpr double kDetectorZeroVolts = -0.0002;
    backplane.addPoint("RF: ALC_DET", [this] { return kDetectorZeroVolts - LevelDetector::diodeVolts(levelDb()); });
    backplane.addPoint("RF: ALC_LOG_DET", [this] { return m_detector.logVolts(levelDb()); });
    backplane.addPoint("RF: ALC_LOOP_INT", [this] { return integratorVolts(); });
    backplane.addPoint("RF: ALC_MOD_I", [this] { return m_driver.milliamperes(modulatorDb()); });
    if (latches.powerLimitDac != nullptr) {
        backplane.addPoint("RF: ALC_POWER_CLAMP", [this] { return clampVolts(); });
    }
    // Other circuits add their own bits to this register, so only bit 0x02 may be returned here.
    backplane.addStatus("RF: INT_CONDITION",
                        [this] { return std::abs(integratorVolts()) < kUnlevelledVolts ? kLevelled : 0; });

    // The notice has to come before the latch takes its new value: once the hold is in force,
    // integratorVolts() returns m_heldVolts itself and the sample would change nothing.
    for (Latch* gate : {&latches.notHeld, &latches.holdMux}) {
        gate->changing.subscribe([this] { m_heldVolts = integratorVolts(); });
    }
    backplane.rfSwitched.subscribe([this] { m_latches.rfOn.write(m_backplane.rfOn() ? 1 : 0); });
}

Spectrum LevelLoop::output() const
{
    // The drive cancels out of the total: a drive of -3 dBm and a level of 2 dB give a gain of 5 +
    // 2 + 3 = 10 dB, hence 7 dBm.
    return amplified(m_input.output(), fromDb(LevelReference::kMidScaleDbm + levelDb() - driveDb()));
}

double LevelLoop::driveDb() const
{
    return toDb(totalMilliwatts(m_input.output()));
}

/// The amplifiers give less when they are warm, those of the later boards less so.
double LevelLoop::saturationDb() const
{
    const bool later = m_backplane.profile.rfHardwareId() > 4;
    const double hz = m_backplane.frequencyHz();
    double lossDb = 3.8;
    if (hz < 250e6) {
        lossDb = later ? 1.0 : 2.5;
    } else if (hz <= 3e9) {
        lossDb = later ? 0.0 : 2.1;
    }
    return 15.0 + m_backplane.drift(-lossDb);
}

double LevelLoop::clampDb() const
{
    if (m_latches.powerLimitDac == nullptr) {
        // Infinity drops out of every std::min, so a board without the DAC has no clamp.
        return std::numeric_limits<double>::infinity();
    }
    const double dacVolts = m_backplane.volts("RF: +5VF") * m_latches.powerLimitDac->code() / 4095;
    return LevelDetector::levelDb(0.033 + dacVolts * 49.0 / 79.0);
}

/// What the log amplifier is compared with.
double LevelLoop::wantedDb() const
{
    return m_reference.db() + 6.5 * fromMidScale(m_latches.logOffsetDac);
}

double LevelLoop::modulatorDb() const
{
    if (!m_latches.rfOn.isSet()) {
        return kSwitchedOffDb;
    }
    return m_driver.gainDb(m_latches.openLoop.isSet() ? 0.0 : integratorVolts(), m_reference.db());
}

double LevelLoop::unclampedDb() const
{
    if (!m_latches.pulseMux.isSet()) {
        return driveDb() + kSwitchedOffDb;
    }
    return std::min(driveDb() + std::min(modulatorDb(), ModulatorDriver::kMaxGainDb), saturationDb());
}

double LevelLoop::levelDb() const
{
    return std::min(unclampedDb(), clampDb());
}

bool LevelLoop::isHeld() const
{
    return m_latches.holdMux.value() == 1 && !m_latches.notHeld.isSet();
}

double LevelLoop::integratorVolts() const
{
    // Blanking goes before a hold but leaves m_heldVolts alone, so the held voltage comes back
    // afterwards.
    if (!m_latches.notBlanked.isSet()) {
        return 0.0;
    }
    if (isHeld()) {
        return m_heldVolts;
    }
    const double volts = m_latches.openLoop.isSet()
                             ? kOpenLoopVoltsPerDb * (wantedDb() - m_detector.loggedDb(levelDb()))
                             : closedLoopVolts();
    return std::clamp(volts, -kRailVolts, kRailVolts);
}

double LevelLoop::closedLoopVolts() const
{
    const double level = m_detector.levelLoggedAs(wantedDb());
    const double gain = level - driveDb();
    // A gain above 30 dB, or a level beyond saturation or clamp, sends the integrator to its upper
    // rail: a drive of -28 dB and a level of 5 dB would need 33 dB.
    const bool reachable = m_latches.rfOn.isSet() && m_latches.pulseMux.isSet() &&
                           gain <= ModulatorDriver::kMaxGainDb && level <= std::min(saturationDb(), clampDb());
    return reachable ? m_driver.integratorVolts(gain, m_reference.db()) : kRailVolts;
}

/// The clamp's amplifier rests at its upper limit until its diode has to take drive from the modulator.
double LevelLoop::clampVolts() const
{
    const double cutDb = unclampedDb() - clampDb();
    if (cutDb <= 0.0) {
        return 4.3 + m_backplane.drift(-0.233);
    }
    // With 9 V from the reference, each 10 dB of cut lowers the voltage by 0.29 V.
    return -0.55 + m_backplane.drift(0.12) - 0.0032 * m_reference.ptatVolts() * cutDb;
}

} // namespace sim

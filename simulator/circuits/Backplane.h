#pragma once

#include "simulator/circuits/Event.h"
#include "simulator/circuits/Latch.h"
#include "simulator/firmware/CalArrayStore.h"
#include "simulator/firmware/CommandParser.h"
#include "simulator/firmware/ErrorQueues.h"
#include "simulator/profiles/Profile.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

/// What the circuits plug into, and the firmware reaches them through: latches, test points, commands, arrays, the
/// output settings and the clock. It does not know which routine is running, so no circuit can.
class Backplane {
public:
    static constexpr double kMinFrequencyHz = 100e3;

    explicit Backplane(Profile instrumentProfile) : profile{std::move(instrumentProfile)} {}

    const Profile profile;
    CommandParser commands;
    ErrorQueues errorQueues;
    CalArrayStore arrays;

    // ---- What a circuit brings. Each name may be added once; references stay valid. ---------------------------------

    Latch& addLatch(const std::string& name, int bits, uint32_t presetValue = 0);
    /// A latch that only reports. Several circuits may each drive their own bits of one.
    void addStatus(const std::string& name, std::function<uint32_t()> bits);
    void addPoint(const std::string& name, const std::function<double()>& volts);
    void addPoint(const std::string& name, double steadyVolts);

    /// The firmware's numbered test hooks, "DIAG:FMWR:TEST <number>,..." and its query.
    void addFirmwareTest(int number, std::function<void(const Arguments&)> handler);
    void addFirmwareTestQuery(int number, std::function<std::string(const Arguments&)> handler);

    /// One of the profile's hidden errors; 0 when it has none. Ask in the circuit's constructor.
    double error(const std::string& name);
    /// Throws InputError for an error of the profile that no circuit has asked for.
    void checkErrorsAreKnown() const;

    // ---- Access by name. An unknown name is a complaint. ------------------------------------------------------------

    void writeLatch(std::string_view name, uint32_t value);
    uint32_t readLatch(std::string_view name);
    double volts(std::string_view point);

    /// Another circuit's latch, which must have been added.
    Latch& latch(const std::string& name) { return m_latches.at(name); }

    /// Break a part. Throw InputError for an unknown name.
    void stickLatch(const std::string& name, uint32_t value);
    void forcePoint(const std::string& name, double volts);

    // ---- The output settings ----------------------------------------------------------------------------------------

    double frequencyHz() const { return m_frequencyHz; }
    double powerDbm() const { return m_powerDbm; }
    bool rfOn() const { return m_rfOn; }
    double maxFrequencyHz() const;

    /// Held within the instrument's range.
    void setFrequency(double hz);
    void setPower(double dbm);
    void setRfOn(bool on);

    /// Presets every latch and setting; fires `presetting` and then the three events of the output settings.
    void preset();
    /// Puts the arrays in RAM into effect, and sets the frequency again so that they are applied.
    void refreshArrays();

    // Where the real firmware would write latches, the circuit that owns them listens and does so.
    Event<> presetting;
    Event<> frequencySet;
    Event<> powerSet;
    Event<> rfSwitched;

    // ---- Time and temperature ---------------------------------------------------------------------------------------

    void wait(int64_t microseconds);
    int64_t microseconds() const { return m_microseconds; }
    double seconds() const { return static_cast<double>(m_microseconds) * 1e-6; }
    Event<double> elapsed; ///< in seconds, for a circuit with a state that moves

    /// Of a quantity that rises by `overRange` across the instrument's 55 degrees: how far it now lies from its
    /// nominal value, which holds at 38.6 C.
    double drift(double overRange) const { return overRange * (profile.celsius - 38.6) / 55.0; }
    /// Of a quantity that is proportional to absolute temperature: the ratio to its nominal value.
    double ptat() const { return (profile.celsius + 273.15) / (38.6 + 273.15); }

    // ---- Strictness -------------------------------------------------------------------------------------------------

    /// Notes something that the module got wrong, which fails the run.
    void complain(const std::string& complaint);
    std::vector<std::string> takeComplaints();

private:
    template <class Value>
    using ByName = std::map<std::string, Value, std::less<>>;

    ByName<Latch> m_latches;
    ByName<std::vector<std::function<uint32_t()>>> m_statusLatches;
    ByName<std::function<double()>> m_points;
    std::map<int, std::function<void(const Arguments&)>> m_firmwareTests;
    std::map<int, std::function<std::string(const Arguments&)>> m_firmwareTestQueries;
    std::set<std::string> m_knownErrors;
    std::vector<std::string> m_complaints;
    double m_frequencyHz = 1e9;
    double m_powerDbm = 0.0;
    bool m_rfOn = false;
    int64_t m_microseconds = 0;
};

} // namespace sim

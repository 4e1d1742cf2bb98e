/*
 * Keeps the registries through which circuits offer latches, status bits, test points and numbered
 * firmware tests, and through which the firmware reaches them by name. Circuits register first;
 * later reads and writes look the name up and call into the circuit, so a value is computed when
 * it is asked for. A wrong name in such an access becomes a complaint and the run goes on, while
 * wrong names in the setup calls throw. The output settings and the clock are stored here too, and
 * each change is stored before its event fires, so listeners read the new value.
 */
#include "simulator/circuits/Backplane.h"

#include "simulator/profiles/InputError.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace sim {
namespace {

constexpr double kPresetFrequencyHz = 1e9;
constexpr double kPresetPowerDbm = -10.0;

std::string unknown(const char* kind, std::string_view name)
{
    return std::string{"unknown "} + kind + " '" + std::string{name} + "'";
}

// An entry that already exists is left untouched and the second registration throws. The reference
// stays valid as more names are added, because map nodes do not move.
template <class Map, class... Values>
auto& addOnce(Map& map, const std::string& name, Values&&... values)
{
    const auto [entry, added] = map.try_emplace(name, std::forward<Values>(values)...);
    if (!added) {
        throw std::logic_error{"two circuits have '" + name + "'"};
    }
    return entry->second;
}

/// A command handler that picks one of `handlers` by the first parameter.
template <class Handlers>
auto byTestNumber(const Handlers& handlers)
{
    // The map is captured by reference, so tests added after the command was registered are found
    // too. This ties the handler to the Backplane that owns the map.
    return [&handlers](const Arguments& arguments) {
        const auto handler = handlers.find(arguments.integer());
        if (handler == handlers.end()) {
            throw BadCommand{"unknown test number"};
        }
        return handler->second(arguments);
    };
}

} // namespace

Latch& Backplane::addLatch(const std::string& name, int bits, uint32_t presetValue)
{
    return addOnce(m_latches, name, bits, presetValue);
}

void Backplane::addStatus(const std::string& name, std::function<uint32_t()> bits)
{
    m_statusLatches[name].push_back(std::move(bits));
}

void Backplane::addPoint(const std::string& name, const std::function<double()>& volts)
{
    addOnce(m_points, name, volts);
}

void Backplane::addPoint(const std::string& name, double steadyVolts)
{
    addPoint(name, [steadyVolts] { return steadyVolts; });
}

void Backplane::addFirmwareTest(int number, std::function<void(const Arguments&)> handler)
{
    // The first test registers the shared command; later ones only extend the map that its handler
    // searches.
    if (m_firmwareTests.empty()) {
        commands.addCommand("DIAGnostic:FMWR:TEST", byTestNumber(m_firmwareTests));
    }
    m_firmwareTests[number] = std::move(handler);
}

void Backplane::addFirmwareTestQuery(int number, std::function<std::string(const Arguments&)> handler)
{
    if (m_firmwareTestQueries.empty()) {
        commands.addQuery("DIAGnostic:FMWR:TEST?", byTestNumber(m_firmwareTestQueries));
    }
    m_firmwareTestQueries[number] = std::move(handler);
}

double Backplane::error(const std::string& name)
{
    // Remembered for checkErrorsAreKnown(), which throws for names that are not in this set. A
    // circuit that asks after that check is too late.
    m_knownErrors.insert(name);
    const auto error = profile.errors.find(name);
    return error != profile.errors.end() ? error->second.value : 0.0;
}

void Backplane::checkErrorsAreKnown() const
{
    for (const auto& [name, error] : profile.errors) {
        // An error without an origin is passed over, known or not.
        if (!error.origin.empty() && !m_knownErrors.contains(name)) {
            throw InputError{error.origin + ": no circuit of this instrument has an error named '" + name + "'"};
        }
    }
}

void Backplane::writeLatch(std::string_view name, uint32_t value)
{
    if (const auto latch = m_latches.find(name); latch != m_latches.end()) {
        latch->second.write(value);
    } else {
        // A status latch exists but cannot be written, so its complaint says "writable latch" to
        // tell this from a misspelled name.
        complain(unknown(m_statusLatches.contains(name) ? "writable latch" : "latch", name));
    }
}

uint32_t Backplane::readLatch(std::string_view name)
{
    if (const auto latch = m_latches.find(name); latch != m_latches.end()) {
        return latch->second.value();
    }
    uint32_t value = 0;
    if (const auto status = m_statusLatches.find(name); status != m_statusLatches.end()) {
        for (const auto& bits : status->second) {
            // Contributions are ORed: circuits that report 0x1 and 0x4 read back as 0x5. An
            // unknown name reads as 0.
            value |= bits();
        }
    } else {
        complain(unknown("latch", name));
    }
    return value;
}

double Backplane::volts(std::string_view point)
{
    if (const auto found = m_points.find(point); found != m_points.end()) {
        return found->second();
    }
    complain(unknown("test point", point));
    return 0.0;
}

void Backplane::stickLatch(const std::string& name, uint32_t value)
{
    if (m_latches.contains(name)) {
        latch(name).stick(value);
    } else if (m_statusLatches.contains(name)) {
        // One constant replaces the contributions of all the circuits that drive this status
        // latch.
        m_statusLatches[name] = {[value] { return value; }};
    } else {
        throw InputError{unknown("latch", name)};
    }
}

void Backplane::forcePoint(const std::string& name, double volts)
{
    if (!m_points.contains(name)) {
        throw InputError{unknown("test point", name)};
    }
    m_points[name] = [volts] { return volts; };
}

double Backplane::maxFrequencyHz() const
{
    // Either option with the doubler has it tested up to 40 GHz.
    constexpr std::pair<const char*, double> kRanges[] = {
        {"K1E", 40e9}, {"K1D", 40e9}, {"K1C", 20e9}, {"K1B", 6e9}, {"K1A", 3e9},
    };
    // The first match wins, so the list must run from the highest range down: with both K1A and
    // K1C the limit is 20 GHz.
    for (const auto& [option, hz] : kRanges) {
        if (profile.options.contains(option)) {
            return hz;
        }
    }
    return 1e9;
}

void Backplane::setFrequency(double hz)
{
    // Clamping would let a NaN through and turn an infinity into a limit, so both are refused here
    // and the old frequency stays.
    if (!std::isfinite(hz)) {
        complain("the output frequency was set to something that is not a number");
        return;
    }
    m_frequencyHz = std::clamp(hz, kMinFrequencyHz, maxFrequencyHz());
    frequencySet.fire();
}

void Backplane::setPower(double dbm)
{
    if (!std::isfinite(dbm)) {
        complain("the output power was set to something that is not a number");
        return;
    }
    m_powerDbm = std::clamp(dbm, -144.0, 30.0);
    powerSet.fire();
}

void Backplane::setRfOn(bool on)
{
    m_rfOn = on;
    rfSwitched.fire();
}

void Backplane::preset()
{
    // The latches go first, because listeners of `presetting` may write some of them again, as Arb
    // does with its scaling. In the other order those values would be lost. The old output
    // settings still hold while `presetting` fires.
    for (auto& [name, latch] : m_latches) {
        latch.preset();
    }
    presetting.fire();
    setFrequency(kPresetFrequencyHz);
    setPower(kPresetPowerDbm);
    setRfOn(false);
}

void Backplane::refreshArrays()
{
    arrays.refresh();
    // The frequency itself is unchanged; the event alone makes the listeners work again, now with
    // the refreshed arrays.
    frequencySet.fire();
}

void Backplane::wait(int64_t microseconds)
{
    if (microseconds > 0) {
        // The clock moves before the event, so listeners see the time at the end of the wait. Zero
        // and negative waits do nothing.
        m_microseconds += microseconds;
        elapsed.fire(static_cast<double>(microseconds) * 1e-6);
    }
}

void Backplane::complain(const std::string& complaint)
{
    constexpr std::size_t kMostKept = 20;
    const bool known = std::find(m_complaints.begin(), m_complaints.end(), complaint) != m_complaints.end();
    // Repeats are dropped, and so are new complaints once 20 are held, until takeComplaints()
    // empties the list.
    if (!known && m_complaints.size() < kMostKept) {
        m_complaints.push_back(complaint);
    }
}

std::vector<std::string> Backplane::takeComplaints()
{
    return std::exchange(m_complaints, {});
}

} // namespace sim

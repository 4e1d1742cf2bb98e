#include "simulator/circuits/baseband/ChannelCorrection.h"

#include "simulator/circuits/baseband/ChannelResponse.h"

#include <algorithm>

namespace sim {
namespace {

constexpr const char* kSkew = "BB: IQ SKEW CORRECTION";
constexpr const char* kEdges = "BB: RF FLATNESS BANDS FREQ KHZ";
constexpr const char* kBasebandIndex = "BB: IQ FLATNESS INDEX";

// Upper edges of the bands. A carrier exactly on an edge belongs to the band above it.
const std::vector<double> kEdgesKhz{250e3, 396e3, 628e3, 1000e3, 1550e3, 2500e3, 3000001, 4000e3, 5000e3, 6000e3};

std::string bandArray(const char* kind, std::ptrdiff_t band)
{
    return "BB: RF FLATNESS " + std::string{kind} + " " + std::to_string(band);
}

std::string pathArray(IqChannel channel, const char* kind)
{
    return (channel == kI ? "BB: I FLATNESS " : "BB: Q FLATNESS ") + std::string{kind};
}

} // namespace

ChannelCorrection::ChannelCorrection(Backplane& backplane) : m_backplane{backplane}
{
    defineArrays();
    backplane.commands.addSetting("[SOURce]:DM:INTernal:CHANnel:CORRection:STATe", m_settings.on);
    backplane.commands.addSetting("DIAGnostic:DM:INTernal:CHANnel:CORRection:FREQuency:STATe", m_settings.rfIncluded);
    // Choice 3 includes the baseband magnitudes and choice 2 leaves them out.
    backplane.addFirmwareTest(118, [this](auto& a) { m_settings.basebandIncluded = a.choice({"2", "3"}, 1) == 1; });
    backplane.presetting.subscribe([this] { m_settings = {}; });
}

void ChannelCorrection::defineArrays()
{
    // Each band runs past its edges as far as the modulation does. The step does not divide that distance, so no point
    // falls on a carrier, where the modulator's leakage would add to the tone.
    constexpr double kOverrunKhz = 50e3;
    constexpr double kStepKhz = 4e3;
    constexpr double kLowestKhz = 2e3;
    constexpr int kBasebandPoints = 51;

    CalArrayStore& arrays = m_backplane.arrays;
    arrays.define(kSkew, {0.0, 0.0});
    arrays.define(kEdges, kEdgesKhz);
    for (int band = 0; band < std::ssize(kEdgesKhz); ++band) {
        // A band starts 50 MHz below the previous edge, rounded down to a whole MHz so that
        // 3000001 gives 2950000. Band 1 starts at 200e3 kHz; 246e3 / 4e3 = 61.5 is cut to 61
        // steps, so it has 62 points and ends at 444e3.
        const double start = band == 0 ? kLowestKhz : std::floor(kEdgesKhz[band - 1] / 1e3) * 1e3 - kOverrunKhz;
        const auto steps = static_cast<std::size_t>((kEdgesKhz[band] + kOverrunKhz - start) / kStepKhz);
        arrays.define(bandArray("INDEX", band), {start, start + kStepKhz * steps, kStepKhz});
        arrays.define(bandArray("MAGNITUDE", band), std::vector(steps + 1, 1.0));
        arrays.define(bandArray("PHASE", band), std::vector(steps + 1, 0.0));
    }
    arrays.define(kBasebandIndex, {0.0, 1e3 * (kBasebandPoints - 1), 1e3});
    for (const IqChannel channel : {kI, kQ}) {
        arrays.define(pathArray(channel, "MAGNITUDE"), std::vector(kBasebandPoints, 1.0));
        arrays.define(pathArray(channel, "PHASE"), std::vector(kBasebandPoints, 0.0));
    }
}

double ChannelCorrection::rfGain(double offsetHz) const
{
    if (!m_settings.on || !m_settings.rfIncluded) {
        return 1.0;
    }
    const double carrierHz = m_backplane.frequencyHz();
    const auto passed = [&](double edgeKhz) { return edgeKhz * 1e3 <= carrierHz; };
    // The carrier picks the band, not the offset tone: at 400 MHz two edges are passed, so a tone
    // at 380 MHz still reads band 2. At 6 GHz all ten are passed, and the limit holds the result
    // at band 9.
    const auto band =
        std::min(std::ranges::count_if(m_backplane.arrays.inEffect(kEdges), passed), std::ssize(kEdgesKhz) - 1);
    return magnitudeAt(bandArray("INDEX", band), bandArray("MAGNITUDE", band), carrierHz + offsetHz);
}

std::complex<double> ChannelCorrection::pathGain(IqChannel channel, double hz) const
{
    const std::vector<double>& skew = m_backplane.arrays.inEffect(kSkew);
    // Advancing Q by the stored skew undoes an equal Q delay in ChannelResponse. An empty array
    // means no skew.
    const double advancePs = channel == kQ && !skew.empty() ? skew.front() : 0.0;
    const bool flattened = m_settings.on && m_settings.basebandIncluded;
    return (flattened ? magnitudeAt(kBasebandIndex, pathArray(channel, "MAGNITUDE"), std::abs(hz)) : 1.0) *
           delayed(hz, -advancePs);
}

double ChannelCorrection::magnitudeAt(const std::string& indexName, const std::string& name, double hz) const
{
    const std::vector<double>& index = m_backplane.arrays.inEffect(indexName);
    const std::vector<double>& values = m_backplane.arrays.inEffect(name);
    // An index without a positive step, NaN included, or fewer than two values cannot be
    // interpolated and corrects nothing.
    if (index.size() < 3 || !(index[2] > 0.0) || values.size() < 2) {
        return 1.0;
    }
    const double place = std::clamp((hz / 1e3 - index[0]) / index[2], 0.0, values.size() - 1.0);
    // Stopping one short of the last value keeps below + 1 in range. In the baseband table 2.5 MHz
    // gives place 2.5, halfway between values 2 and 3; at 50 MHz below is 49 and the fraction 1,
    // which yields value 50.
    const auto below = std::min(static_cast<std::size_t>(place), values.size() - 2);
    return std::lerp(values[below], values[below + 1], place - below);
}

} // namespace sim

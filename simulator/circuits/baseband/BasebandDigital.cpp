/*
 * Registers the baseband board's supply voltages, latches and clock readings, and answers the
 * firmware's self-tests from faults set in public fields. The memory tests work in two steps: a
 * command takes its result from the fault fields at that moment, and a query returns it until the
 * next run. The callbacks hold this object and the Arb by reference, so both must stay in place
 * while the backplane can call them.
 */
#include "simulator/circuits/baseband/BasebandDigital.h"

#include <algorithm>

namespace sim {
namespace {

constexpr std::pair<const char*, double> kRails[] = {
    {"BB: +10VP", 10.004}, {"BB: -10VP", -9.993},  {"BB: +12VD", 12.04}, {"BB: +15VA", 14.95}, {"BB: +1V25_VTT", 1.247},
    {"BB: +1V2D", 1.21},   {"BB: +1V8DF_C", 1.79}, {"BB: +2V5D", 2.51},  {"BB: +2V5R", 2.499}, {"BB: +3V1D", 3.09},
    {"BB: +3V3A", 3.31},   {"BB: +3V3D", 3.28},    {"BB: +5VA", 5.02},   {"BB: +9VA", 8.97},   {"BB: -15VA", -15.06},
    {"BB: -6VA", -5.98},   {"BB: -6VA_I", -6.03},  {"BB: -7VA", -7.02},
};

// From this address up, a bad word counts only while its bank is the one in the latch.
constexpr uint32_t kFirstBankedAddress = 0x01100000;

} // namespace

BasebandDigital::BasebandDigital(Backplane& backplane, Arb& arb) : m_bank{backplane.addLatch("BB: ARB_SDRAM_BANK", 8)}
{
    for (const auto& [point, volts] : kRails) {
        backplane.addPoint(point, volts);
    }
    backplane.addLatch("BB: SCRATCHPAD", 32);
    backplane.addLatch("BB: ABUS_ADC_CONVT_CH", 8);
    backplane.addLatch("BB: ARB_LEDS", 16);
    backplane.addLatch("BB: ARB_INTERRUPT_MASK", 16, 0xFFFF);
    backplane.addStatus("BB: USER_CLOCK", [this, &arb] {
        // An error of the sample clock carries over in proportion: a 100 MHz rate at a
        // sampleClockHz of 505e6 reads 101 MHz. The clamp keeps the cast to 32 bits in range.
        const double hz = arb.playing() ? arb.sampleRateHz() * sampleClockHz / 500e6 : 0.0;
        return static_cast<uint32_t>(std::clamp(hz, 0.0, 1e9));
    });

    CommandParser& commands = backplane.commands;
    // The counter sits behind a divider by 4.
    commands.addQuery("DIAGnostic:BBG:SSI:CLOCk:RATE?", [this](auto&) { return scpiNumber(sampleClockHz / 4); });
    commands.addQuery("DIAGnostic:BBG:TEST:DPATH?", [this, &arb](const Arguments& arguments) {
        arb.store("WFM1:AUTOGEN_TEST_WFM", [] { return IqSpectrum{}; });
        // A true second argument adds the faults of the device that can be bypassed. A failure
        // answers with the first argument and the bits, such as 5,65536 for bit 16, and a pass
        // with 0,0.
        const uint32_t badBits = badFpgaBits | (arguments.boolean(1) ? badDeviceBits : 0);
        return std::to_string(badBits != 0 ? arguments.integer(0) : 0) + "," + std::to_string(badBits);
    });
    addMemoryTests(commands);
}

void BasebandDigital::addMemoryTests(CommandParser& commands)
{
    commands.addSetting("DIAGnostic:BBG:TEST:SDRam:PRINT", m_printing);
    commands.addCommand("DIAGnostic:BBG:TEST:SDRam:PAGE", [this](auto&) { m_pageFailures = badPageLines; });
    commands.addQuery("DIAGnostic:BBG:TEST:SDRam:PAGE?", [this](auto&) { return std::to_string(m_pageFailures); });
    commands.addCommand("DIAGnostic:BBG:TEST:SDRam", [this](const Arguments& arguments) {
        m_memoryFailures = countBadWords(arguments.number(0), arguments.number(1));
    });
    commands.addQuery("DIAGnostic:BBG:TEST:SDRam?", [this](auto&) { return std::to_string(m_memoryFailures); });
}

int BasebandDigital::countBadWords(double start, double length) const
{
    // In doubles, start + length cannot wrap at 32 bits. The end is excluded: from 17825792
    // (0x01100000) for 16, a bad word at 17825796 in the selected bank counts, and one at 17825808
    // does not.
    return static_cast<int>(std::ranges::count_if(badWords, [&](const BadWord& word) {
        const bool selected = word.address < kFirstBankedAddress || word.bank == m_bank.value();
        return selected && word.address >= start && word.address < start + length;
    }));
}

} // namespace sim

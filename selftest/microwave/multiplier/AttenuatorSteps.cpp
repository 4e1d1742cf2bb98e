/*
 * Steps one attenuator through its six sections, one at a time, and records how far each moves the
 * detector from the reading without attenuation. The reference comes first because the six steps
 * are taken against it, and the raw step voltages are kept for the two closing differences between
 * the large sections.
 */
#include "selftest/microwave/multiplier/AttenuatorSteps.h"

#include "selftest/microwave/MwPoints.h"
#include "selftest/pattern/LoggedReading.h"

namespace {

struct Setting {
    uint32_t code; ///< a cleared bit switches its section in
    int furtherWaitMsec = 0;
};

constexpr Setting kNoAttenuation{63};
// Each code is 63 with one bit cleared: 62 is 63 - 1 for 0.5 dB, 55 is 63 - 8 for 4 dB, 31 is 63 -
// 32 for 16 dB. The three largest steps wait longer.
constexpr std::array<Setting, 6> kSteps{{{62}, {61}, {59}, {55, 50}, {47, 100}, {31, 100}}};
constexpr std::size_t k4Db = 3;
constexpr std::size_t k8Db = 4;
constexpr std::size_t k16Db = 5;

double readAt(FirmwareInterface& fi, const AttenuatorSteps& attenuator, const Setting& setting)
{
    fi.setLatch(attenuator.latch, setting.code);
    fi.delayMsec(attenuator.waitMsec);
    if (setting.furtherWaitMsec != 0) {
        fi.delayMsec(setting.furtherWaitMsec);
    }
    return readAbus(fi, attenuator.detector, {.delayMsec = 75, .sampling = {Averages{300}, PeriodUsec{100}}});
}

} // namespace

void recordAttenuatorSteps(Pass& pass, FirmwareInterface& fi, const AttenuatorSteps& attenuator)
{
    const auto box = BoxTemperature::measureWithShortLine(fi, kMwReferenceCelsius);
    const std::optional<double>& threshold = attenuator.smallStepTermsAboveCelsius;
    // Without a threshold the small steps keep their terms at every temperature.
    const bool smallStepsDrift = !threshold || box.celsius() > *threshold;

    const double reference =
        attenuator.reference.take(pass, box, [&] { return readAt(fi, attenuator, kNoAttenuation); });

    std::array<double, kSteps.size()> volts{};
    for (std::size_t step = 0; step < kSteps.size(); ++step) {
        MwRecord record = attenuator.steps[step];
        if (step < k4Db && !smallStepsDrift) {
            record.coefficient = 0.0;
        }
        record.take(pass, box, [&] {
            // The raw voltage is stored, not the difference, so the closing records don't depend
            // on the reference.
            volts[step] = readAt(fi, attenuator, kSteps[step]);
            return volts[step] - reference;
        });
    }

    attenuator.eightMinusFour.take(pass, box, [&] { return volts[k8Db] - volts[k4Db]; });
    attenuator.sixteenMinusEight.take(pass, box, [&] { return volts[k16Db] - volts[k8Db]; });
}

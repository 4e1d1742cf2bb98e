/*
 * Steps the output to just below each band edge and records the level at one detector point. In
 * each pass run() first takes the box temperature, which supplies a correction term for every
 * record. measureFreqBand() then checks the range and leaves tuning and reading to a shared
 * helper.
 */
#include "selftest/synthesizer/TestSynDividerPath.h"

#include "framework/utils/CalTestUtils.h"
#include "selftest/pattern/BoxTemperature.h"
#include "selftest/pattern/Pass.h"
#include "selftest/pattern/SavedState.h"
#include "selftest/synthesizer/SynthesizerLoop.h"

int TestSynDividerPath::run()
{
    const SavedInOrder<SavedFrequency, SavedLatches> saved{*m_fi, kSynthPathLatches};

    return runPasses(*this, [&](Pass& pass) {
        const bool endsAt1GHz = CalTestUtils::getFrequencyOption() == 0;
        const auto box = BoxTemperature::measureWithShortLine(*m_fi, 38.3);

        // 374.999 MHz is 1 kHz short of the edge, which keeps the reading in the band that its
        // label names.
        pass.record(0, "250 to 375 MHz", box.term(+0.101), [&] { return measureFreqBand(374'999e3); });
        pass.record(1, "375 to 600 MHz", box.term(+0.093), [&] { return measureFreqBand(599'999e3); });
        pass.record(2, "600 to 750 MHz", box.term(+0.101), [&] { return measureFreqBand(749'999e3); });
        pass.record(3, "750 to 950 MHz", box.term(+0.109), [&] { return measureFreqBand(949'999e3); });
        // Frequency option 0 stops at exactly 1 GHz. Otherwise the point is 1499.999 MHz, because
        // measureFreqBand() refuses 1.5 GHz itself.
        pass.record(4, endsAt1GHz ? "950 to 1000 MHz" : "950 to 1500 MHz", box.term(+0.159),
                    [&] { return measureFreqBand(endsAt1GHz ? 1e9 : 1'499'999e3); });
    });
}

double TestSynDividerPath::measureFreqBand(double hz)
{
    const bool valid = hz >= 250e6 && hz < 1.5e9;
    if (!valid) {
        logError("TestSynDividerPath::measureFreqBand",
                 "Passed frequency %f invalid for test.\nShould be 250MHz <= freq < 1500MHz.\n", hz);
        return 0.0;
    }
    return readDetectorAtOutput(*m_fi, hz, "RF: MULT_OUTPUT");
}

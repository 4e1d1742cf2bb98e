/*
 * Records detector levels at chosen output frequencies and, for three of the bands, the difference
 * between the upper and the lower reading. One box temperature per pass serves all records. The
 * doubled bands are measured only with a frequency option of 2 or more.
 */
#include "selftest/synthesizer/TestSynSecondX2Path.h"

#include "framework/utils/CalTestUtils.h"
#include "selftest/pattern/SavedState.h"
#include "selftest/synthesizer/SynthesizerLoop.h"

int TestSynSecondX2Path::run()
{
    const SavedInOrder<SavedFrequency, SavedLatches> saved{*m_fi, kSynthPathLatches};

    return runPasses(*this, [&](Pass& pass) {
        const bool beyond3GHz = CalTestUtils::getFrequencyOption() >= 2;
        const auto box = BoxTemperature::measure(*m_fi, 38.6);

        recordBypassBand(pass, box);
        if (beyond3GHz) {
            recordDoubledBands(pass, box);
        }
    });
}

void TestSynSecondX2Path::recordBypassBand(Pass& pass, const BoxTemperature& box)
{
    // record() hands back the reading, which is kept for the delta.
    const double low = pass.record(4, "Bypass Band @1 GHz", box.term(+0.144), [&] { return measureFreqBand(1e9); });
    const double high =
        pass.record(5, "Bypass Band @2.9 GHz", box.term(+0.133), [&] { return measureFreqBand(2.999e9); });
    pass.progress(20);
    // Computed from the two readings already taken, without another measurement.
    pass.record(6, "Bypass Band 2.9-1 GHz Delta", box.term(-0.031), [&] { return high - low; });
}

void TestSynSecondX2Path::recordDoubledBands(Pass& pass, const BoxTemperature& box)
{
    // Builds the measuring callback for one frequency. `hz` is captured by value because the
    // parameter is gone by the time the callback runs.
    const auto at = [this](double hz) { return [this, hz] { return measureFreqBand(hz); }; };

    double low = pass.record(7, "3/3.8 GHz Band @3.1 GHz", box.term(+0.073), at(3.1e9));
    pass.progress(40);
    double high = pass.record(8, "3/3.8 GHz Band @3.79GHz", box.term(+0.059), at(3'799'999e3));
    // The term -0.014 is the difference of the two terms above, 0.059 - 0.073.
    pass.record(9, "3/3.8 Band 3.79-3.1 GHz Delta", box.term(-0.014), [&] { return high - low; });
    pass.progress(60);

    // `low` and `high` are reused from here on, so the delta of the previous band has to be
    // recorded before this point.
    low = pass.record(10, "3.8/4.8 GHz Band @3.9 GHz", box.term(+0.064), at(3.9e9));
    high = pass.record(11, "3.8/4.8 GHz Band @4.79 GHz", box.term(+0.162), at(4'799'999e3));
    pass.progress(80);
    pass.record(12, "3.8/4.8 Band 4.8-3.9GHz Delta", box.term(+0.099), [&] { return high - low; });

    // This band is read at one frequency only and so has no delta.
    pass.record(13, "4.8/6 GHz Band @5GHz", box.term(+0.156), at(5e9));
}

double TestSynSecondX2Path::measureFreqBand(double hz)
{
    return readDetectorAtOutput(*m_fi, hz, "RF: RF_DET");
}

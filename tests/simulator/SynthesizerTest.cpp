/*
 * Sets a frequency, optionally retunes one synthesizer stage by a diagnostic command, and checks
 * the first output tone.
 */
#include "simulator/circuits/rf/Synthesizer.h"

#include "tests/support/Rig.h"

TEST(SynthesizerCircuit, GivesOneMilliwattAtTheFrequencyThatWasSetOrTunedTo)
{
    // The tone can differ from the commanded figure: after 6 GHz is set, 3.025e9 comes out doubled
    // as 6.05 GHz, and after 250 MHz, 1.92e9 comes out as an eighth, 240 MHz.
    const struct {
        double setHz;
        const char* command;
        double toneHz;
    } cases[] = {
        {100e3, "", 100e3},
        {250e6, "", 250e6},
        {750e6, "", 750e6},
        {3e9, "", 3e9},
        {6e9, "", 6e9},
        {40e9, "", 40e9},
        {100e6, "DIAG:SYNT:FREQ 1.27e9", 270e6},
        {300e6, "DIAG:SYNT:FREQ 420e6", 420e6},
        {250e6, "DIAG:FRAC:FREQ 1.92e9", 240e6},
        {6e9, "DIAG:FRAC:FREQ 3.025e9", 6.05e9},
    };
    Rig rig{"microwave"};
    for (const auto& [setHz, command, toneHz] : cases) {
        rig.backplane.setFrequency(setHz);
        if (*command != '\0') {
            rig.scpi(command);
        }
        const sim::Tone tone = rig.instrument.circuit<sim::Synthesizer>().output().at(0);
        EXPECT_NEAR(tone.hz, toneHz, 1e-3);
        EXPECT_EQ(tone.milliwatts, 1.0) << toneHz;
    }
}

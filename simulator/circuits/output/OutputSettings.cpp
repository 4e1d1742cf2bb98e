/*
 * Connects the user's SCPI commands for frequency, power and RF to the backplane, which holds the
 * values; the queries read them back from there. The handlers refer to the backplane, so it must
 * outlive them.
 */
#include "simulator/circuits/output/OutputSettings.h"

namespace sim {

OutputSettings::OutputSettings(Backplane& backplane)
{
    CommandParser& commands = backplane.commands;
    commands.addCommand("[SOURce]:FREQuency:[FIXed]", [&](auto& a) { backplane.setFrequency(a.number()); });
    commands.addQuery("[SOURce]:FREQuency:[FIXed]?", [&](auto&) { return scpiNumber(backplane.frequencyHz()); });
    commands.addCommand("[SOURce]:POWer", [&](auto& a) { backplane.setPower(a.number()); });
    commands.addQuery("[SOURce]:POWer?", [&](auto&) { return scpiNumber(backplane.powerDbm()); });
    for (const char* pattern : {"OUTPut:[STATe]", "[SOURce]:POWer:STATe"}) {
        commands.addCommand(pattern, [&](auto& a) { backplane.setRfOn(a.boolean()); });
    }
    // Without this board, switching the modulation off is still accepted, and only switching it on
    // is refused.
    if (!backplane.profile.hasBoard("BB")) {
        commands.addCommand("[SOURce]:DM:STATe", [](const Arguments& arguments) {
            if (arguments.boolean()) {
                throw BadCommand{"no IQ modulator"};
            }
        });
    }

    // In kHz.
    backplane.arrays.define("RF: SYNTH BANDCROSS FREQ", {250e3, 375e3, 750e3, 1500e3, 3000e3});
}

} // namespace sim

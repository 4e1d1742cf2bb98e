#pragma once

#include "framework/host/FirmwareInterface.h"
#include "framework/support/Reply.h"

// Shared by the adjustments that have the ARB generate their test tones.

/// Returns once the commands sent so far, which may have to compute a waveform, are done.
inline void awaitCommands(FirmwareInterface& fi)
{
    query<100>(fi, "*OPC?");
}

/// Switches the ARB off and deletes the waveform that the tone commands leave in its memory.
inline void removeCalTones(FirmwareInterface& fi)
{
    fi.sendScpi("RAD:ARB:STATE OFF", -1);
    fi.sendScpi("MEM:DEL 'WFM1:AUTOGEN_WAVEFORM_CAL1'", -1);
}

#pragma once

#include "framework/host/FirmwareInterface.h"

/// The revision of the host's main firmware, such as A.01.86.
struct FirmwareRevision {
    char letter = ' ';
    int major = 0;
    int minor = 0;

    static FirmwareRevision read(FirmwareInterface& fi)
    {
        FirmwareRevision revision;
        fi.getMainFwRevision(&revision.letter, &revision.major, &revision.minor);
        return revision;
    }

    bool countsErrors() const { return major > 1 || minor > 10; }
    bool hasAlternateErrorQueue() const { return major > 1 || minor > 30; }
};

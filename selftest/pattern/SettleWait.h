#pragma once

#include "framework/host/FirmwareInterface.h"
#include "framework/support/FunctionRef.h"

/// The line of most waits on a level detector.
void logAlcDetectorSettled(const char* point, double changePercent);

/// The line of the waits in the two power-limit tests.
void logOutputSettled(const char* point, double changePercent);

/// How to wait for a test point to stop moving: read it in pairs until a pair agrees.
struct SettleWait {
    int intervalMsec;        ///< between the two readings of a pair
    double tolerancePercent; ///< of the first reading; a change of exactly this much has not settled
    int tryLimit;            ///< gives up after one pair more than this
    int finalMsec;           ///< waited at the end, settled or not
    void (*logTry)(const char* point, double changePercent) = logAlcDetectorSettled;
};

/// A point that never settles is not reported: the limits judge the reading that follows.
void waitUntilSettled(FirmwareInterface& fi, const SettleWait& wait, const char* point);

/// The same for a test that reads the point its own way.
void waitUntilSettled(FirmwareInterface& fi, const SettleWait& wait, const char* point, FunctionRef<double()> read);

/*
 * Waits for a test point by comparing two readings a fixed interval apart, logging each
 * comparison, and always ends with the final delay. The shorter overload supplies a plain reading
 * of the point.
 */
#include "selftest/pattern/SettleWait.h"

#include "framework/support/Hardware.h"
#include "framework/utils/CalTestUtils.h"

#include <cmath>

void logAlcDetectorSettled(const char* /*point*/, double changePercent)
{
    logText(MEDIUM, "ALC detector settled within %f %% after 100ms.\n", changePercent);
}

void logOutputSettled(const char* point, double changePercent)
{
    logText(MEDIUM, "The %s output is settled within %f %% after 200ms.\n", point, changePercent);
}

void waitUntilSettled(FirmwareInterface& fi, const SettleWait& wait, const char* point)
{
    waitUntilSettled(fi, wait, point, [&] { return readPoint(fi, point); });
}

void waitUntilSettled(FirmwareInterface& fi, const SettleWait& wait, const char* point, FunctionRef<double()> read)
{
    // The bound is inclusive: a tryLimit of 3 allows four pairs.
    for (int retries = 0; retries <= wait.tryLimit; ++retries) {
        const double first = read();
        fi.delayMsec(wait.intervalMsec);
        const double second = read();

        // A first reading of 0 V gives no finite change, and so does not settle.
        const double changePercent = (second - first) / first * 100.0;
        wait.logTry(point, changePercent);
        // The sign is dropped, so a fall counts like a rise: 2.00 V then 1.99 V is a change of 0.5
        // %.
        if (std::abs(changePercent) < wait.tolerancePercent) {
            break;
        }
    }
    fi.delayMsec(wait.finalMsec);
}

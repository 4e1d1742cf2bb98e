#pragma once

#include "framework/support/Hardware.h"

/// How a test that logs every reading takes them.
struct LoggedReading {
    int delayMsec; ///< before the reading
    Sampling sampling;
};

/// Waits, reads the test point and logs its name and voltage.
double readAbus(FirmwareInterface& fi, const char* point, const LoggedReading& how);

#pragma once

/// The routine numbers of the adjustments that exist once for each channel of the power meter.
enum SystemAdjustmentsEnum : int {
    FLATNESS_CAL_A = 102,
    SENSOR_ZERO_A = 103,
    SENSOR_CAL_A = 104,
    SENSOR_ZERO_B = 105,
    SENSOR_CAL_B = 106,
    FLATNESS_CAL_B = 107,
    POWER_VERIFY_A = 110,
    POWER_VERIFY_B = 111,
};

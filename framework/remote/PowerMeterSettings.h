#pragma once

/// The number is the one in the meter's commands.
enum Channel : int { CHANNEL_A = 1, CHANNEL_B = 2 };

enum TriggerMode : int { TRIGGER_CONTINUOUS_ON, TRIGGER_IMMEDIATE, TRIGGER_DELAY_AUTO, TRIGGER_CONTINUOUS_OFF };

/// The digits that the meter displays.
enum Resolution : int { RESOLUTION_1, RESOLUTION_2, RESOLUTION_3, RESOLUTION_4 };

enum ReadingsPerSecond : int { RPS_20 = 20, RPS_40 = 40, RPS_200 = 200 };

enum NumberOfAverages : int {
    AVERAGES_AUTO,
    AVERAGES_1,
    AVERAGES_2,
    AVERAGES_4,
    AVERAGES_8,
    AVERAGES_16,
    AVERAGES_32,
    AVERAGES_64,
    AVERAGES_128,
    AVERAGES_256,
    AVERAGES_512,
    AVERAGES_1024,
};

enum JseriesSensorRange : int { RANGE_LOWER, RANGE_UPPER, RANGE_AUTO };

struct PowerMeterSettings {
    Channel channel = CHANNEL_A;
    TriggerMode triggerMode = TRIGGER_CONTINUOUS_ON;
    Resolution resolution = RESOLUTION_3;
    ReadingsPerSecond readingsPerSecond = RPS_20;
    NumberOfAverages averages = AVERAGES_AUTO;
    JseriesSensorRange sensorRange = RANGE_AUTO;
    bool rangeChangeFlag = false; ///< makeMeas picks the sensor's range itself
    double timeoutSeconds = 20.0;
    int measDelayMsec = 0; ///< before each reading
};

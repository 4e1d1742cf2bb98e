/*
 * Drives an external power meter with text commands and turns its replies into dBm readings. The
 * setters that talk to the meter store the value first and then send it, so after makeConnect a
 * call of setupMeas can replay the stored settings. makeMeas builds on readPower: a first reading
 * in a suitable sensor range, a look at the sensor's switch point unless that is skipped, then
 * further readings until two agree. Between measurements m_lastRange remembers which range the
 * meter reported, so that a change of range can be noticed.
 */
#include "framework/remote/PowerMeter_Meas.h"

#include "framework/support/Latches.h"
#include "framework/utils/CalTestUtils.h"

#include <cmath>

namespace {

using Command = Text<100>;

// Seconds allowed for writing a setting. The timeout in m_settings does not apply here; it belongs
// to send and to the replies of readings.
constexpr double kSettingTimeout = 5.0;
// Seconds to wait for the answer to *OPC?, on top of the fixed delays in calMeter and zeroMeter.
constexpr double kCompletionTimeout = 30.0;

// Callers often write the query inside the argument for `asked`; it is evaluated before the body
// runs, so the write precedes the read. The lambda refers to the parameter timeoutSeconds and may
// run only while this function is active.
BenchReply receive(double timeoutSeconds, bool asked)
{
    return BenchReply{
        [&](char* buffer, int size) { return CalTestUtils::readRemotePowerMeter(buffer, size, timeoutSeconds); },
        asked};
}

void logWhenEnabled(const char* where, const char* message)
{
    if (loggingIsOn()) {
        logError(where, "\n%s\n", message);
    }
}

/// An empty command stands for a value that the meter cannot be given.
bool sendSetting(const Command& command, const char* where, const char* failure)
{
    // The && keeps an empty command from being written, yet it still takes the failure path below
    // and is logged like a failed write.
    const bool sent = !command.empty() && CalTestUtils::writeRemotePowerMeter(command.c_str(), kSettingTimeout);
    if (!sent) {
        logWhenEnabled(where, failure);
    }
    return sent;
}

// A mode outside the listed cases falls out of the switch and gives an empty command, which
// sendSetting turns into a failure. With a channel value of 1, TRIGGER_IMMEDIATE gives
// "TRIG1:IMM".
Command triggerCommand(Channel channel, TriggerMode mode)
{
    switch (mode) {
    case TRIGGER_CONTINUOUS_ON:
        return Command{"INIT%d:CONT ON", channel};
    case TRIGGER_IMMEDIATE:
        return Command{"TRIG%d:IMM", channel};
    case TRIGGER_DELAY_AUTO:
        return Command{"TRIG%d:DELAY:AUTO ON", channel};
    case TRIGGER_CONTINUOUS_OFF:
        return Command{"INIT%d:CONT OFF", channel};
    }
    return {};
}

Command rangeCommand(Channel channel, JseriesSensorRange range)
{
    switch (range) {
    case RANGE_LOWER:
    case RANGE_UPPER:
        // The enumerator's own number goes to the meter, and watchSwitchPoint compares the meter's
        // answer with the same enumerators, so their values must stay those of the command.
        return Command{"SENSE%d:POW:AC:RANGE %d", channel, range};
    case RANGE_AUTO:
        return Command{"SENSE%d:POW:AC:RANGE:AUTO ON", channel};
    }
    return {};
}

bool isFixedCount(NumberOfAverages averages)
{
    // Relies on the enumerators from AVERAGES_1 to AVERAGES_1024 being consecutive, one for each
    // power of two. The table index in settlingMsec and the shift in setNumberOfAverages both
    // count from AVERAGES_1.
    return averages >= AVERAGES_1 && averages <= AVERAGES_1024;
}

/// How long the meter's averaging filter takes to fill; 0 where that is not known.
int settlingMsec(ReadingsPerSecond speed, NumberOfAverages averages)
{
    // Milliseconds by power of two: 16 averages is 2 to the 4th, so index 4, which is 1000 ms at
    // either speed. Each table needs eleven entries, for 1 to 1024 averages.
    static constexpr int kAt20[] = {70, 120, 210, 400, 1000, 1800, 3300, 6500, 13000, 27000, 57000};
    static constexpr int kAt40[] = {40, 70, 120, 210, 400, 1000, 1800, 3400, 6800, 14200, 32000};
    if (!isFixedCount(averages) || (speed != RPS_20 && speed != RPS_40)) {
        return 0;
    }
    return (speed == RPS_20 ? kAt20 : kAt40)[averages - AVERAGES_1];
}

char sensorFamily(const char* query)
{
    constexpr double kTimeout = 2.0;
    // The character is copied out before the temporary reply is destroyed. An empty reply gives
    // the terminating null, which matches no sensor family.
    return receive(kTimeout, CalTestUtils::writeRemotePowerMeter(query, kTimeout)).c_str()[0];
}

} // namespace

PowerMeter_Meas::PowerMeter_Meas(FirmwareInterface* fi, const char* name, double value,
                                 const PowerMeterSettings& settings)
    : Meas{fi, name, value, 0, 1}, m_settings{settings}
{}

PowerMeter_Meas::PowerMeter_Meas(FirmwareInterface* fi, const char* name, double value, Channel channel)
    : PowerMeter_Meas{fi, name, value, PowerMeterSettings{.channel = channel}}
{}

// Members missing from this list start from their initialisers in the class, so a new member is
// copied only if it is added here.
PowerMeter_Meas::PowerMeter_Meas(const PowerMeter_Meas& other)
    : Meas{other},
      m_settings{other.m_settings},
      m_settlingToleranceDb{other.m_settlingToleranceDb},
      m_settlingDelayMsec{other.m_settlingDelayMsec},
      m_lastRange{other.m_lastRange}
{}

bool PowerMeter_Meas::send(const char* format, ...) const
{
    Command command;
    va_list arguments;
    va_start(arguments, format);
    command.appendList(format, arguments);
    va_end(arguments);
    return CalTestUtils::writeRemotePowerMeter(command.c_str(), getTimeoutSeconds());
}

// ---- Connection and settings ----------------------------------------------------------------------------------------

bool PowerMeter_Meas::makeConnect()
{
    if (!m_fi->connectRemote(REMOTE_POWER_METER)) {
        logWhenEnabled("PowerMeter_Meas::makeConnect", "Connection to power meter could not be established.");
        return false;
    }
    // The identity is read so that it does not wait in front of the next reply. Its text is not
    // examined: the result depends on the connection alone.
    char identity[100];
    m_fi->writeRemote(REMOTE_POWER_METER, "*IDN?\n", -1);
    m_fi->readRemote(REMOTE_POWER_METER, identity, sizeof identity);
    return true;
}

int PowerMeter_Meas::setupMeas()
{
    // Each stored value goes back through its own setter, and a failure is logged there without
    // stopping the rest. The delay involves no command; its call only repeats the check against
    // the settling time. The frequency is not part of this and has to be set separately.
    setTriggerMode(getTriggerMode());
    setReadingsPerSecond(getReadingsPerSecond());
    setNumberOfAverages(getNumberOfAverages());
    setJseriesSensorRange(getJseriesSensorRange());
    setMeasDelayMsec(getMeasDelayMsec());
    return 0;
}

bool PowerMeter_Meas::setTriggerMode(TriggerMode mode)
{
    // Stored before sending and kept even if the write fails, so the getter gives the requested
    // mode and a later setupMeas sends it again. The other setters that send follow the same
    // order.
    m_settings.triggerMode = mode;
    return sendSetting(triggerCommand(getChannel(), mode), "PowerMeter_Meas::setTriggerMode",
                       "Trigger mode for power meter could not be set.");
}

bool PowerMeter_Meas::setReadingsPerSecond(ReadingsPerSecond speed)
{
    m_settings.readingsPerSecond = speed;
    // A speed not listed here is sent as 0, while m_settings keeps the value that was asked for.
    const bool known = speed == RPS_20 || speed == RPS_40 || speed == RPS_200;
    return sendSetting(Command{"SENSE%d:SPEED %d", getChannel(), known ? speed : 0},
                       "PowerMeter_Meas::setReadingsPerSecond",
                       "Readings per second for power meter could not be set.");
}

bool PowerMeter_Meas::setNumberOfAverages(NumberOfAverages averages)
{
    constexpr const char* kWhere = "PowerMeter_Meas::setNumberOfAverages";
    m_settings.averages = averages;
    Command command;
    // Whatever lies outside the fixed counts asks for automatic averaging. A fixed count becomes a
    // power of two: the fifth enumerator is 1 << 4, so 16 averages are sent.
    if (!isFixedCount(averages)) {
        command.append("SENSE%d:AVER:COUNT:AUTO ON", getChannel());
    } else if (getReadingsPerSecond() != RPS_200) {
        command.append("SENSE%d:AVER:COUNT %d", getChannel(), 1 << (averages - AVERAGES_1));
    } else {
        // The command stays empty here, so sendSetting below writes nothing and returns false.
        // This message does not depend on loggingIsOn.
        logError(kWhere, "Averaging may not be set when speed is 200 readings per second.\n");
    }
    return sendSetting(command, kWhere, "Number of averages for the power meter could not be set.");
}

bool PowerMeter_Meas::setJseriesSensorRange(JseriesSensorRange range)
{
    m_settings.sensorRange = range;
    return sendSetting(rangeCommand(getChannel(), range), "PowerMeter_Meas::setJseriesSensorRange",
                       "J-series sensor range (LOW, HIGH, OR AUTO) could not be set.");
}

bool PowerMeter_Meas::setFrequency(double hz)
{
    m_frequencyHz = hz;
    return sendSetting(Command{"SENSE%d:FREQ %fHz", getChannel(), hz}, "PowerMeter_Meas::setFrequency",
                       "Power meter frequency could not be set.");
}

void PowerMeter_Meas::setMeasDelayMsec(int msec)
{
    m_settings.measDelayMsec = msec;
    // Checked against the speed and averages stored at this moment, so set those first. At 20
    // readings per second and 16 averages the filter needs 1000 ms; a delay of 500 is stored all
    // the same but logs the warning.
    const int settling = settlingMsec(getReadingsPerSecond(), getNumberOfAverages());
    if (settling > 0 && msec < settling) {
        logWhenEnabled("PowerMeter_Meas::setMeasDelayMsec",
                       "Warning: Power meter measurement delay setting is less than KRV settling time.");
    }
}

// ---- Readings -------------------------------------------------------------------------------------------------------

double PowerMeter_Meas::readPower()
{
    m_fi->delayMsec(getMeasDelayMsec());
    bool asked = send("INIT%d", getChannel());
    // Sent even if INIT failed, since &= does not short-circuit; `asked` ends up true only when
    // both writes went through.
    asked &= send("FETC%d?", getChannel());
    const auto reply = receive(getTimeoutSeconds(), true);
    logText(HIGH, "Power Meas: %s\n", reply.c_str());
    // A reply without a number is stored as kNoReading. At -100 dBm that lies below either floor
    // in makeMeas, so a failed last reading ends there as insufficient power.
    setMeas(readingIn(reply).value_or(kNoReading));
    return asked ? getMeas() : kNoReading;
}

double PowerMeter_Meas::makeMeas()
{
    // watchSwitchPoint may switch to RESOLUTION_4 for the readings that follow; the caller's
    // choice is kept here and put back at the end.
    const Resolution resolution = getResolution();
    const double floorDbm = skipRangeCheck ? -30.0 : -40.0;

    double dbm = readInBestRange();
    if (!skipRangeCheck) {
        watchSwitchPoint(dbm);
    }
    dbm = settle(dbm, floorDbm);
    // The floor itself counts as too little: with the range check on, -40.0 prompts the operator
    // and gives kInsufficientPower, while -39.9 is returned as read.
    if (dbm <= floorDbm) {
        CalTestUtils::promptUser("Insufficient power for the power sensor to measure.", "OK", nullptr, nullptr, nullptr,
                                 nullptr, 1);
        dbm = kInsufficientPower;
    }
    setResolution(resolution);
    return dbm;
}

double PowerMeter_Meas::makeMeas(double frequencyHz)
{
    setFrequency(frequencyHz);
    return makeMeas();
}

// A plain number as second argument selects the overload with an offset in dB; only a
// NumberOfAverages comes here.
double PowerMeter_Meas::makeMeas(double frequencyHz, NumberOfAverages averages)
{
    setNumberOfAverages(averages);
    return makeMeas(frequencyHz);
}

double PowerMeter_Meas::makeMeas(double frequencyHz, double offsetDb)
{
    return makeMeas(frequencyHz) - offsetDb;
}

double PowerMeter_Meas::readInBestRange()
{
    constexpr double kUpperRangeAboveDbm = -10.0;
    const double dbm = readPower();
    const JseriesSensorRange best = dbm > kUpperRangeAboveDbm ? RANGE_UPPER : RANGE_LOWER;
    // A stored RANGE_AUTO equals neither candidate, so with the flag on it is replaced by a fixed
    // range. With the flag off the first reading stands, whatever its level.
    if (!getRangeChangeFlag() || best == getJseriesSensorRange()) {
        return dbm;
    }
    setJseriesSensorRange(best);
    return readPower();
}

// Takes at least one more reading and compares each with the one before. With a tolerance of 0.01,
// readings of -20.00, -20.03 and -20.035 stop at the third, which is returned. A reading at or
// below the floor ends the loop early, because waiting would not help.
double PowerMeter_Meas::settle(double dbm, double floorDbm)
{
    constexpr int kMostReadings = 20;
    int readings = 0;
    double previous = 0.0;
    do {
        previous = dbm;
        m_fi->delayMsec(toInt(m_settlingDelayMsec));
        dbm = readPower();
        ++readings;
    } while (std::abs(dbm - previous) > m_settlingToleranceDb && readings < kMostReadings && dbm > floorDbm);

    if (readings == kMostReadings) {
        logText(LOW, "Power Meter Unsettled.");
    }
    return dbm;
}

// ---- The sensor's switch point --------------------------------------------------------------------------------------
// Near it both ranges can measure the signal. The upper one is then at its least sensitive, where a drifted zero shows
// as a step between the two.

void PowerMeter_Meas::watchSwitchPoint(double dbm)
{
    constexpr double kFinestResolutionBelowDbm = -7.0;
    constexpr double kSwitchPointFromDbm = -10.9;
    constexpr double kSwitchPointToDbm = -8.6;

    const bool asked = send("SENSE%d:POW:AC:RANG?", getChannel());
    // Without a usable answer the meter is taken to be in the lower range.
    const int range = receive(getTimeoutSeconds(), asked).integer().value_or(RANGE_LOWER);
    if (range == RANGE_UPPER && dbm < kFinestResolutionBelowDbm) {
        setResolution(RESOLUTION_4);
    }
    // Only a change of range since the last look, inside the window, starts the comparison. Going
    // from lower to upper at -9.5 dBm triggers it once; staying in the upper range does not,
    // because m_lastRange is updated below.
    if (range != m_lastRange && dbm > kSwitchPointFromDbm && dbm < kSwitchPointToDbm) {
        compareRanges();
    }
    m_lastRange = range;
}

// A step of 0.04 dB or more, in either direction, leads to zeroing. With -10.02 low and -9.97 high
// the step is 0.05, so the sensor is zeroed and checked again; that second step is only logged.
void PowerMeter_Meas::compareRanges()
{
    constexpr double kLargestStepDb = 0.04;
    double low = 0.0;
    double high = 0.0;
    double step = checkRange(low, high);
    if (std::abs(step) < kLargestStepDb) {
        logText(LOW, "Sensor Switch Point detected, delta: %f dB\n", step);
        return;
    }
    logText(LOW,
            "Frequency_MHz = %f\tLow Range: %f\tHigh Range: %f\n"
            "Sensor Switch Point was %f dB,  This is too high... zeroing sensor.\n",
            m_frequencyHz / 1e6, low, high, step);
    zeroMeter();
    step = checkRange(low, high);
    logText(LOW, "Low Range: %f\tHigh Range: %f\nSensor Switch Point after 0 was %f dB\n", low, high, step);
}

double PowerMeter_Meas::checkRange(double& low, double& high)
{
    // Sends the range directly and not through setJseriesSensorRange, so the stored range keeps
    // the caller's choice during the check. The 50 ms let the switch take effect before the
    // reading.
    const auto readIn = [&](JseriesSensorRange range) {
        send("SENSE%d:POWER:AC:RANGE %d", getChannel(), range);
        m_fi->delayMsec(50);
        return readPower();
    };
    low = readIn(RANGE_LOWER);
    high = readIn(RANGE_UPPER);
    logText(LOW, "Sensor Switchpoint Detected\nLow: %f\tHigh: %f\n", low, high);
    send("SENSE%d:POWER:AC:RANGE:AUTO 1", getChannel());
    return high - low;
}

// ---- The sensor -----------------------------------------------------------------------------------------------------

bool PowerMeter_Meas::calMeter()
{
    send("*CLS");
    const bool started = send("CAL%d:AUTO ONCE", getChannel());
    m_fi->delayMsec(10000);
    // Only the arrival of a reply counts as completion; its text is not examined. The query goes
    // out after the fixed wait of 10 seconds.
    const bool finished = receive(kCompletionTimeout, send("*OPC?")).arrived();
    return started && finished;
}

bool PowerMeter_Meas::zeroMeter()
{
    constexpr int kFullAttenuationDb = 115;
    const auto sendSlow = [](const char* command) { return CalTestUtils::writeRemotePowerMeter(command, 10.0); };

    const char* attenuator = CalTestUtils::isRf() ? rf::ATTEN : mw::ATTEN;
    // Has to be read before attenControl changes the attenuator, as this is the value restored at
    // the end.
    const uint32_t attenuation = m_fi->readLatch(attenuator);
    CalTestUtils::attenControl(kFullAttenuationDb);

    sendSlow("*CLS");
    const bool started = sendSlow(Command{"CAL%d:ZERO:AUTO ONCE", getChannel()}.c_str());
    m_fi->delayMsec(25000);
    const bool finished = receive(kCompletionTimeout, sendSlow("*OPC?")).arrived();

    // Reached whether or not zeroing succeeded, so a failure does not leave the signal attenuated.
    m_fi->setLatch(attenuator, attenuation);
    return started && finished;
}

bool PowerMeter_Meas::JseriesSensorType()
{
    const char family = sensorFamily(Command{"SERV:SENS%d:TYPE?", getChannel()}.c_str());
    return family == 'J' || family == 'H';
}

bool PowerMeter_Meas::WseriesSensorType()
{
    return sensorFamily("SERV:SENS:TYPE?") == 'W';
}

#pragma once

#include "framework/measure/Meas.h"
#include "framework/remote/BenchReply.h"
#include "framework/remote/PowerMeterSettings.h"

/// RF power in dBm, from one channel of the external power meter. Connect it, set it up, measure; the routine closes
/// the channel itself.
class PowerMeter_Meas : public Meas {
public:
    /// What readPower gives when the meter could not be asked or gave no number.
    static constexpr double kNoReading = -100.0;
    /// What makeMeas gives when the sensor sees too little, or the last reading failed.
    static constexpr double kInsufficientPower = -1000.0;

    /// Nothing is sent before setupMeas.
    PowerMeter_Meas(FirmwareInterface* fi, const char* name, double value, const PowerMeterSettings& settings);
    PowerMeter_Meas(FirmwareInterface* fi, const char* name, double value, Channel channel);
    /// Copies neither the frequency nor skipRangeCheck.
    PowerMeter_Meas(const PowerMeter_Meas& other);
    PowerMeter_Meas& operator=(const PowerMeter_Meas&) = delete;

    bool makeConnect();
    /// Sends the settings. The result is always 0.
    int setupMeas() override;

    /// One reading.
    double readPower();
    /// Reads until two readings agree.
    double makeMeas() override;
    double makeMeas(double frequencyHz);
    double makeMeas(double frequencyHz, NumberOfAverages averages);
    double makeMeas(double frequencyHz, double offsetDb);

    /// The reading in the sensor's upper range less that in its lower. Leaves the meter ranging automatically.
    double checkRange(double& low, double& high);

    /// Against the meter's own 50 MHz reference.
    bool calMeter();
    /// Takes the signal off the sensor with the source's attenuator, which it puts back.
    bool zeroMeter();

    bool JseriesSensorType();
    /// A W-series sensor has no channel B and needs no calibration.
    bool WseriesSensorType();

    Channel getChannel() const { return m_settings.channel; }
    TriggerMode getTriggerMode() const { return m_settings.triggerMode; }
    Resolution getResolution() const { return m_settings.resolution; }
    ReadingsPerSecond getReadingsPerSecond() const { return m_settings.readingsPerSecond; }
    NumberOfAverages getNumberOfAverages() const { return m_settings.averages; }
    JseriesSensorRange getJseriesSensorRange() const { return m_settings.sensorRange; }
    bool getRangeChangeFlag() const { return m_settings.rangeChangeFlag; }
    double getTimeoutSeconds() const { return m_settings.timeoutSeconds; }
    int getMeasDelayMsec() const override { return m_settings.measDelayMsec; }
    double getFrequency() const { return m_frequencyHz; }

    // These store the value and send it; true when the meter took the command.
    bool setTriggerMode(TriggerMode mode);
    bool setReadingsPerSecond(ReadingsPerSecond speed);
    bool setNumberOfAverages(NumberOfAverages averages);
    bool setJseriesSensorRange(JseriesSensorRange range);
    /// Selects the sensor's calibration factor.
    bool setFrequency(double hz);

    // These only store.
    void setChannel(Channel channel) { m_settings.channel = channel; }
    void setResolution(Resolution resolution) { m_settings.resolution = resolution; }
    void setRangeChangeFlag(bool on) { m_settings.rangeChangeFlag = on; }
    void setTimeoutSeconds(double seconds) { m_settings.timeoutSeconds = seconds; }
    void setSettlingDelay(double msec) { m_settlingDelayMsec = msec; }
    void setSettlingTolerance(double dB) { m_settlingToleranceDb = dB; }
    /// Warns of a delay shorter than the meter's averaging takes.
    void setMeasDelayMsec(int msec) override;

    /// makeMeas does not watch the sensor's switch point, and so trusts it only above -30 dBm instead of -40 dBm.
    bool skipRangeCheck = false;

private:
    [[gnu::format(printf, 2, 3)]] bool send(const char* format, ...) const;

    double readInBestRange();
    void watchSwitchPoint(double dbm);
    void compareRanges();
    double settle(double dbm, double floorDbm);

    PowerMeterSettings m_settings;
    double m_frequencyHz = 0.0;
    double m_settlingToleranceDb = 0.01;
    double m_settlingDelayMsec = 50.0;
    int m_lastRange = RANGE_LOWER;
};

#include "calibration/power/MeterAdjustment.h"

#include "calibration/ErrorReport.h"
#include "framework/support/AskNumber.h"
#include "framework/utils/CalTestUtils.h"

#include <cstring>

PowerMeter_Meas makeAdjustmentMeter(FirmwareInterface* fi, Channel channel, TriggerMode trigger, double timeoutSeconds)
{
    return {fi, "Default meas setup", -99.0,
            PowerMeterSettings{
                .channel = channel, .triggerMode = trigger, .timeoutSeconds = timeoutSeconds, .measDelayMsec = 240}};
}

bool connectAndSetUp(PowerMeter_Meas& meter)
{
    if (!meter.makeConnect()) {
        return false;
    }
    meter.setupMeas();
    return true;
}

MeterAdjustment::MeterAdjustment(FirmwareInterface* fi, SystemAdjustmentsEnum number, const Pair& pair)
    : Routine{fi, number, number == pair.numberOnB ? pair.nameOnB : pair.nameOnA},
      m_channel{number == pair.numberOnB ? CHANNEL_B : CHANNEL_A}
{}

MeterAdjustment::MeterAdjustment(FirmwareInterface* fi, SystemAdjustmentsEnum number, const char* name)
    : Routine{fi, number, name}, m_channel{CHANNEL_A}
{}

bool MeterAdjustment::setupForAdjustment(PowerMeter_Meas& meter)
{
    return connectAndSetUp(meter);
}

void MeterAdjustment::begin()
{
    CalTestUtils::calTestBegin(getCalTestParameters(), false);
    // The host hears of these adjustments twice, and their log starts twice.
    m_fi->operationStarted(getCalTestNumber());
    CalTestUtils::writeLogfileHeader(getCalTestParameters());
    CalTestUtils::checkInstErrors();
}

void MeterAdjustment::end(bool passed)
{
    CalTestUtils::calTestEnd(getCalTestParameters(), passed, false, false, false);
}

PowerMeter_Meas MeterAdjustment::makeMeter(TriggerMode trigger, double timeoutSeconds) const
{
    return makeAdjustmentMeter(m_fi, m_channel, trigger, timeoutSeconds);
}

bool MeterAdjustment::reachMeter(PowerMeter_Meas& meter)
{
    const bool reached = setupForAdjustment(meter);
    if (!reached) {
        tellOperator("The Power Meter is not responding, please check connections and retry ");
    }
    return reached;
}

bool MeterAdjustment::sensorHasChannel(bool wSeries)
{
    const bool missing = wSeries && m_channel == CHANNEL_B;
    if (missing) {
        tellOperator("This Sensor Does not have a channel B, please reset Channel and retry ");
    }
    return !missing;
}

bool MeterAdjustment::isW7700Series()
{
    const bool asked = CalTestUtils::writeRemotePowerMeter("*IDN?", 2.0);
    const BenchReply identity{
        [](char* buffer, int size) { return CalTestUtils::readRemotePowerMeter(buffer, size, 1.0); }, asked};
    return std::strstr(identity.c_str(), "W77") != nullptr;
}

void MeterAdjustment::tellOperator(const char* message, const char* button)
{
    m_fi->promptOperator(message, "", "", button, "", "");
}

void MeterAdjustment::reportVerifyAborted()
{
    reportError(*m_fi, "Err_Cal_Power_Verify_Aborted");
}

std::optional<double> MeterAdjustment::prepareUncorrectedOutput()
{
    bool ok = writeSource(":POW:STAT ON");
    ok &= writeSource(":CORR OFF");
    const auto dbm = required(CalTestUtils::askSourceReporting<100>(":POW?").number(), ":POW?");
    return dbm && writeSource(":POW %f DBM", *dbm) && ok ? dbm : std::nullopt;
}

bool MeterAdjustment::abortedAfterPoint(double percent)
{
    const bool aborted = CalTestUtils::incPercentComplete(percent);
    if (aborted) {
        logText(LOW, "\n***** Proceedure Aborted by User *****\n\n");
    }
    return aborted;
}

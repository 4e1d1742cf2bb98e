#include "calibration/power/UserVerify.h"

#include "calibration/ErrorReport.h"
#include "framework/support/SmartDoubleArray.h"
#include "framework/utils/CalTestUtils.h"

#include <cmath>

namespace {

constexpr unsigned int kMostPoints = 900;
constexpr double kSpacingHz = 50e6;
constexpr double kLevelsDbm[] = {-12.0, 10.0};
constexpr double kFailingErrorDb = 0.5;

constexpr int kAnswerOk = 1;
constexpr int kAnswerAbort = 2;

/// Fills `room` as far as the instrument's range goes and returns that part. The list is empty when any answer about
/// the range was lost, since one cut short would pass for the whole.
std::span<const double> listFrequencies(std::span<double> room)
{
    std::size_t count = 0;
    for (; count < room.size(); ++count) {
        const double hz = kSpacingHz * (count + 1);
        const double maxHz = CalTestUtils::getDutMaxFreq();
        if (maxHz <= 0.0) {
            return {};
        }
        if (hz > maxHz) {
            break;
        }
        room[count] = hz;
    }
    return room.first(count);
}

} // namespace

UserVerify::UserVerify(FirmwareInterface* fi) : MeterAdjustment{fi, POWER_VERIFY_A, "Power Accuracy Verify"} {}

UserVerify::UserVerify(FirmwareInterface* fi, SystemAdjustmentsEnum number)
    : MeterAdjustment{fi, number,
                      Pair{POWER_VERIFY_B, "Power Accuracy Verify Ch A Sensor", "Power Accuracy Verify Ch B Sensor"}}
{}

int UserVerify::run()
{
    SmartDoubleArray room{kMostPoints};
    const auto frequencies = listFrequencies(room.values());

    begin();
    auto meter = makeMeter(TRIGGER_CONTINUOUS_OFF, 20.0);
    meter.skipRangeCheck = true;
    if (reachMeter(meter) && sensorHasChannel(meter.WseriesSensorType())) {
        finish(verify(meter, frequencies));
    } else {
        end(false);
        reportVerifyAborted();
    }
    return 1;
}

UserVerify::Ending UserVerify::verify(PowerMeter_Meas& meter, std::span<const double> frequencies)
{
    if (frequencies.empty()) {
        logError("UserVerify::run", "No point to verify: the instrument gave no usable maximum frequency.\n");
        return Ending::Failed;
    }
    if (!prepareUncorrectedOutput()) {
        return Ending::Failed;
    }

    const double percentPerPoint = 100.0 / (std::size(kLevelsDbm) * frequencies.size());
    Ending ending = Ending::Passed;
    int answer = 0;
    for (const double levelDbm : kLevelsDbm) {
        m_fi->setOutputPower(levelDbm);
        for (const double hz : frequencies) {
            if (const Point point = measure(meter, hz, levelDbm); !judge(point)) {
                ending = Ending::Failed;
                answer = answer == kAnswerOk ? answer : askToContinue(point);
            }
            if (answer == kAnswerAbort || abortedAfterPoint(percentPerPoint)) {
                return Ending::Aborted;
            }
        }
    }
    return ending;
}

UserVerify::Point UserVerify::measure(PowerMeter_Meas& meter, double hz, double levelDbm)
{
    m_fi->setOutputFrequency(hz);
    m_fi->delayMsec(100);
    const bool tuned = meter.setFrequency(hz); // else it applies the wrong calibration factor
    meter.setTriggerMode(TRIGGER_CONTINUOUS_OFF);
    const double dbm = meter.makeMeas();
    return {.hz = hz, .levelDbm = levelDbm, .measuredDbm = tuned ? dbm : PowerMeter_Meas::kNoReading};
}

bool UserVerify::judge(const Point& point)
{
    logText(LOW, "ZRV Ampl(dBm): %f\tFreq(Hz): %f\tMeas Power(dBm): %f\tError (dB): %f\n", point.levelDbm, point.hz,
            point.measuredDbm, point.errorDb());
    const bool passed = std::abs(point.errorDb()) < kFailingErrorDb;
    if (!passed) {
        logText(LOW, " ***** Above Datapoint is out of spec  ... This test will fail \n");
    }
    return passed;
}

int UserVerify::askToContinue(const Point& point)
{
    const Text<300> text{"The folowing datapoint has failied ...Continue or Abort?\n"
                         "Freq(Hz): %f\nZRV Ampl(dBm): %f\nMeas Power(dBm): %f\nError (dB): %f\n",
                         point.hz, point.levelDbm, point.measuredDbm, point.errorDb()};
    return CalTestUtils::promptUser(text.c_str(), "OK", "Abort", "", "", "", kAnswerOk);
}

/// In place of calTestEnd, so that the calibration arrays are neither stored nor reloaded.
void UserVerify::finish(Ending ending)
{
    if (ending == Ending::Aborted) {
        CalTestUtils::selectPrimaryErrorQueue();
        reportVerifyAborted();
    }
    m_fi->presetInstrument();
    CalTestUtils::selectPrimaryErrorQueue();
    if (ending == Ending::Failed) {
        reportError(*m_fi, "Err_Cal_Power_Verify_Failure");
    }
    m_fi->disconnectRemote(REMOTE_POWER_METER);
    CalTestUtils::setPercentComplete(100.0);

    const bool passed = ending == Ending::Passed;
    CalTestUtils::writeLogfileFooter(getCalTestParameters(), passed);
    CalTestUtils::resetAbortStatus();
    m_fi->operationFinished(passed ? OPERATION_PASSED : OPERATION_FAILED);
}

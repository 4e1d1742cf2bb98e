/*
 * Fills the source's flatness table point by point with the difference between the set level and
 * the level that the power meter reads. The run connects the meter, asks the source how many
 * points there are, and prepares an uncorrected output whose level serves as the reference for
 * them all. For a point it then asks the frequency, tunes source and meter to it, measures, and
 * writes the pair back. The first failure or abort ends the loop. Once the table has been
 * attempted, finish closes the run; earlier failures go through end.
 */
#include "calibration/power/CalFlatness.h"

#include "framework/support/AskNumber.h"
#include "framework/utils/CalTestUtils.h"
#include "framework/utils/FirmwareRevision.h"

namespace {

bool confirmHookUp()
{
    CalTestUtils::connect(PATH_SOURCE_TO_LAN);
    CalTestUtils::connect(PATH_GPIB_CONVERTER_TO_PM);
    return CalTestUtils::prompt(false);
}

std::optional<int> askPointCount()
{
    constexpr const char* kQuery = ":CORR:FLAT:POIN?";
    const auto reply = CalTestUtils::askSourceReporting<100>(kQuery);
    const auto count = reply.integer();
    if (count) {
        logText(MEDIUM, "\nNumber of flatness frequencies:\t%s\t%i\n", reply.c_str(), *count);
    }
    // An empty optional compares less than 0, so an unreadable count and a negative one both end
    // up empty. A count of 0 is accepted.
    return required(count >= 0 ? count : std::nullopt, kQuery);
}

/// `point` counts from 1.
std::optional<double> askPointFrequency(int point)
{
    const Text<40> query{":CORR:FLAT:FREQ? %i", point};
    return required(CalTestUtils::askSourceReporting<100>(query.c_str()).number(), query.c_str());
}

} // namespace

CalFlatness::CalFlatness(FirmwareInterface* fi) : MeterAdjustment{fi, FLATNESS_CAL_A, "Flatness Calibration"} {}

CalFlatness::CalFlatness(FirmwareInterface* fi, SystemAdjustmentsEnum number)
    : MeterAdjustment{
          fi, number,
          Pair{FLATNESS_CAL_B, "Flatness Calibration (Channel A Sensor)", "Flatness Calibration (Channel B Sensor)"}}
{}

int CalFlatness::run()
{
    begin();
    auto meter = makeMeter(TRIGGER_CONTINUOUS_OFF, 2.0);
    meter.skipRangeCheck = true;
    // The order matters: the meter is contacted after the operator has confirmed the hook-up, and
    // its sensor type is asked for once it answers.
    if (confirmHookUp() && reachMeter(meter) && sensorHasChannel(meter.WseriesSensorType())) {
        finish(correctTable(meter));
    } else {
        end(false);
    }
    // The return value is 1 for a failure too; the verdict is reported through finish or end.
    return 1;
}

bool CalFlatness::correctTable(PowerMeter_Meas& meter)
{
    const auto points = askPointCount();
    // An empty level also stands for a missing point count, so the one test below covers both
    // failures.
    const auto levelDbm = points ? prepareUncorrectedOutput() : std::nullopt;
    if (!levelDbm) {
        return false;
    }
    for (int done = 0; done < *points; ++done) {
        // Points are numbered from 1 in the query. With 4 points, each advances the progress by 25
        // percent; with none, the loop and its division are skipped.
        if (!correctPoint(meter, done + 1, *levelDbm) || abortedAfterPoint(100.0 / *points)) {
            return false;
        }
    }
    return !CalTestUtils::getAbortStatus();
}

bool CalFlatness::correctPoint(PowerMeter_Meas& meter, int point, double levelDbm)
{
    const auto hz = askPointFrequency(point);
    if (!hz || !writeSource(":FREQ:FIX %f HZ", *hz)) {
        return false;
    }
    m_fi->delayMsec(100);

    // A meter that missed the frequency would apply the wrong calibration factor.
    const double dbm = meter.setFrequency(*hz) ? meter.makeMeas() : PowerMeter_Meas::kNoReading;
    if (dbm <= PowerMeter_Meas::kNoReading) {
        logError("CalFlatness::run", "No power reading at %f Hz: the point is not corrected.\n", *hz);
        return false;
    }
    // A set level of 0 dBm that measures -0.4 dBm gives a correction of +0.4 dB.
    const double correctionDb = levelDbm - dbm;
    const bool written = writeSource(":CORR:FLAT:PAIR %f,%f", *hz, correctionDb);
    logText(MEDIUM, "ZRV Ampl: %f\tFreq: %f\tMeas Power: %f\tCorr: %f\n", levelDbm, *hz, dbm, correctionDb);
    return written;
}

/// In place of calTestEnd, so that the calibration arrays are neither stored nor reloaded.
void CalFlatness::finish(bool passed)
{
    m_fi->disconnectRemote(REMOTE_POWER_METER);
    CalTestUtils::setPercentComplete(100.0);
    if (FirmwareRevision::read(*m_fi).hasAlternateErrorQueue()) {
        CalTestUtils::selectPrimaryErrorQueue();
    }
    CalTestUtils::writeLogfileFooter(getCalTestParameters(), passed);
    m_fi->operationFinished(passed ? OPERATION_PASSED : OPERATION_FAILED);
    CalTestUtils::resetAbortStatus();
}

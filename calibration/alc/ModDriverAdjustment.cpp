/*
 * Carries one adjustment run from start to finish, and leaves to a derived class, through
 * readArrays and adjust, what is read and how a point is searched. One Work object takes the
 * arrays, DACs and integrator through the run. sweepChain calls back at each frequency, and the
 * count it returns is the length that writeResults stores. The verdict gathers in m_passed, which
 * can only fall once the arrays are read.
 */
#include "calibration/alc/ModDriverAdjustment.h"

#include "calibration/power/MeterAdjustment.h"
#include "framework/support/AskNumber.h"
#include "framework/utils/CalTestUtils.h"

#include <cmath>

ModDriverAdjustment::Integrator::Integrator(FirmwareInterface* fi)
    : Abus_Meas{fi, "RF: ALC_LOOP_INT", 0.0, 10, Averages{200}, PeriodUsec{128}}
{}

double ModDriverAdjustment::Integrator::makeMeas()
{
    const double volts = Abus_Meas::makeMeas();
    // Infinities count too, and a later good reading does not clear the flag.
    m_gaveNoNumber |= !std::isfinite(volts);
    return volts;
}

// offsetSearch is given the addresses of offsetDac and integrator, so a Work must stay where it
// was built: in a copy, the search would still drive the old object's DAC.
ModDriverAdjustment::Work::Work(FirmwareInterface* fi, bool hasBaseband)
    : baseband{hasBaseband},
      integrator{fi},
      biasDac{fi, rf::ALC_MOD_BIAS_DAC, kDacMiddle, 0.0, kDacTop, 1.0},
      offsetDac{fi, rf::ALC_MOD_OFFSET_DAC, kDacMiddle, 0.0, kDacTop, 1.0},
      referenceDac{fi, rf::ALC_REF_DAC, kDacMiddle, 0.0, kDacTop, 1.0},
      offsetSearch{fi,
                   "MinimizeOffset Iteraton - ALC MOD OFFSET DAC",
                   &offsetDac,
                   &integrator,
                   {.initialSetting = kDacMiddle, .desiredMeas = 0.0, .tolerance = 0.01}}
{}

ModDriverAdjustment::ModDriverAdjustment(FirmwareInterface* fi) : Routine{fi, 614, "ALC Mod Driver Calibration"} {}

int ModDriverAdjustment::run()
{
    const auto work = std::make_unique<Work>(m_fi, CalTestUtils::isDigital());
    CalTestUtils::calTestBegin(getCalTestParameters(), true);
    // The host hears of this adjustment twice, and its log starts twice.
    m_fi->operationStarted(getCalTestNumber());
    CalTestUtils::writeLogfileHeader(getCalTestParameters());
    m_fi->presetInstrument();
    CalTestUtils::checkInstErrors();

    const auto maxHz = askMaxFrequency();
    // Assigned rather than and-ed, so a failure of an earlier run does not carry over. It also
    // overwrites a fail() made inside readArrays, which must therefore report trouble through its
    // result.
    m_passed = maxHz && readArrays(*work);
    if (maxHz && m_passed) {
        work->maxHz = *maxHz;
        adjust(*work);
    }

    if (work->baseband) {
        CalTestUtils::iqDcBiasCleanup(true);
    }
    CalTestUtils::calTestEnd(getCalTestParameters(), m_passed, true, true, true);
    return 0;
}

bool ModDriverAdjustment::setupForAdjustment(PowerMeter_Meas meter)
{
    return connectAndSetUp(meter);
}

void ModDriverAdjustment::fail(const char* where, const char* why)
{
    fail();
    CalTestUtils::logErrorMessage(where, why, true);
}

void ModDriverAdjustment::switchOutputOn()
{
    m_fi->setOutputFrequency(1e9);
    m_fi->setOutputPower(5.0);
    m_fi->setRfOutput(1);
}

bool ModDriverAdjustment::enterDigitalMode()
{
    bool ok = CalTestUtils::writeScpiSource("SOUR:DM:STATE ON");
    ok &= CalTestUtils::iqDcBiasSetup(true, 99.99);
    m_passed &= ok;
    return ok;
}

std::optional<int> ModDriverAdjustment::sweepChain(Work& work, double percentPerPoint,
                                                   FunctionRef<bool(int point)> adjust)
{
    const Array& chain = work.chain;
    // The first point is visited without a test against the size or the limit, so the chain needs
    // at least one element. For a chain of 1, 2, 3, 3 GHz, a limit of 2.5 GHz gives 2 points, and
    // one of 4 GHz gives 3.
    int point = 0;
    do {
        m_fi->setOutputFrequency(chain[point]);
        logText(LOW, "\n     Frequency: %f\n", chain[point]);
        if (!adjust(point)) {
            fail();
            return std::nullopt;
        }
        if (work.integrator.gaveNoNumber()) {
            fail("CalALCModDriver::run", "A reading of the ALC integrator is not a number.\n");
            return std::nullopt;
        }
        if (CalTestUtils::incPercentComplete(percentPerPoint)) {
            logText(LOW, "\n*****Procedure Aborted by User*****\n\n");
            fail();
            return std::nullopt;
        }
        ++point;
        // A chain that is shorter than its array repeats its last frequency.
    } while (point < chain.size() && chain[point] != chain[point - 1] && chain[point] <= work.maxHz);
    return point;
}

void ModDriverAdjustment::writeResults(const Work& work, const Array& digitalGains, int count)
{
    // A refused array does not keep the next ones from being tried.
    m_passed &= writeFirst(work.analog.offset.name(), work.analog.offset, count);
    m_passed &= writeFirst(work.analog.gain.name(), work.analog.gain, count);
    if (work.baseband) {
        m_passed &= writeFirst(work.digital.offset.name(), work.digital.offset, count);
        m_passed &= writeFirst(work.digital.gain.name(), digitalGains, count);
    }
}

bool ModDriverAdjustment::writeFirst(const char* name, const Array& values, int count)
{
    // Keeps first(count) within the elements held: with 80 read and a count of 100, nothing is
    // written.
    if (count > values.size()) {
        logError("CalALCModDriver::run", "Only %d of %d elements were read for calibration array: %s\n", values.size(),
                 count, name);
        return false;
    }
    return CalTestUtils::writeCalArray(name, values.values().first(count), false);
}

bool ModDriverAdjustment::isRailed(double volts)
{
    return !CalTestUtils::checkLimits(volts, -8.0, 8.0);
}

double ModDriverAdjustment::readAtReference(double code, int waitMsec, Dac_Setting& referenceDac, Abus_Meas& abus)
{
    referenceDac.applySetting(code);
    m_fi->delayMsec(waitMsec);
    return abus.makeMeas();
}

int ModDriverAdjustment::searchOffset(MinimizeOffset_Iteration& iteration, Abus_Meas& abus, double start,
                                      double desiredVolts)
{
    iteration.setDesiredMeas(desiredVolts);
    iteration.setSetting(start);
    // This reading and `start` form the search's first pair, which is true only if the caller has
    // already put the DAC at `start`.
    iteration.setMeas(abus.makeMeas());
    int passes = 0;
    int errorFlag = 0;
    CalTestUtils::minimizeOffset(iteration, passes, errorFlag);
    return errorFlag;
}

double ModDriverAdjustment::acceptOffset(MinimizeOffset_Iteration& iteration, Abus_Meas& abus, double start,
                                         bool& railed, const NullReport& report)
{
    constexpr const char* kWhere = "CalALCModDriver::calibrateALCModOffset";
    // Only this first reading decides the offset and `railed`. Say the search went from 2048 to
    // 2300: 8.5 V here gives back 2048 with `railed` set, while 0 V here and 8.5 V after the wait
    // keep 2300 and leave `railed` false, though the adjustment fails.
    const double volts = abus.makeMeas();
    railed = isRailed(volts);
    if (railed) {
        fail(kWhere, report.railedText);
    }
    const double offset = railed ? start : iteration.getSetting();
    iteration.setSetting(offset);
    logText(report.firstReading, "Final Abus voltage: %f\n", volts);

    // A loop that cannot level may still be on its way to the rail.
    m_fi->delayMsec(100);
    const double laterVolts = abus.makeMeas();
    logText(report.secondReading, "Final Abus voltage after wait: %f\n", laterVolts);
    if (isRailed(laterVolts)) {
        fail(kWhere, report.railedText);
    }
    return offset;
}

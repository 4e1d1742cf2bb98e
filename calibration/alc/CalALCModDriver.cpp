#include "calibration/alc/CalALCModDriver.h"

#include "framework/utils/CalTestUtils.h"

#include <cmath>
#include <utility>

namespace {

constexpr double kUnmeasuredUpToHz = 99e3;
constexpr double kSlowLoopBelowHz = 500e3;
constexpr double kGainToleranceVolts = 0.001;

int settlingMsec(double hz)
{
    return hz < kSlowLoopBelowHz ? 100 : 10;
}

} // namespace

/// For the tables alone.
struct CalALCModDriver::Findings {
    using Column = std::array<double, kMostPoints>;

    Column gainError{};
    Column analogVolts{};
    Column digitalVolts{};
    Column analogRailed{};
    Column digitalRailed{};
};

bool CalALCModDriver::readArrays(Work& work)
{
    const Array& chain = work.chain;
    bool ok = work.chain.readFrequencies();
    for (const auto array : {&ModeArrays::offset, &ModeArrays::midReference, &ModeArrays::gain}) {
        ok &= (work.analog.*array).readAlong(chain);
        ok &= (work.digital.*array).readAlong(chain) || !work.baseband;
    }
    return work.midPower.readAlong(chain) && ok;
}

void CalALCModDriver::adjust(Work& work)
{
    setLatches(*m_fi, {{rf::ALC_OPEN_LOOP_H, 0}, {rf::ALC_HOLD_MUX, 1}});
    m_gainStep = 100;
    switchOutputOn();

    const auto findings = std::make_unique<Findings>();
    const auto rows = sweepChain(work, 100.0 / 244, [&](int point) { return adjustPoint(work, *findings, point); });
    if (rows) {
        writeResults(work, work.analog.gain, work.midPower.size());
        writeTables(work, *findings, *rows);
    }
}

bool CalALCModDriver::adjustPoint(Work& work, Findings& findings, int point)
{
    m_frequencyHz = work.chain[point];
    if (m_frequencyHz <= kUnmeasuredUpToHz) {
        work.analog.gain[point] = 2500.0;
        work.analog.offset[point] = 200.0;
        work.digital.offset[point] = 1000.0;
        findings.analogRailed[point] = findings.digitalRailed[point] = 1.0;
        return true;
    }

    if (!CalTestUtils::writeScpiSource("SOUR:DM:STATE OFF") && work.baseband) {
        return false;
    }
    m_fi->setOutputPower(work.midPower[point]);
    disableSpeedUp();
    CalTestUtils::attenControl(30);

    const double reference = work.analog.midReference[point];
    bool railed = false;
    nullOffset(work, reference, railed);
    findings.gainError[point] = searchGain(work, reference);
    work.analog.gain[point] = work.biasDac.getSetting();

    logText(LOW, " \n***** ANALOG OFFSET CAL ********\n");
    work.analog.offset[point] = nullOffset(work, reference, railed);
    findings.analogVolts[point] = work.integrator.makeMeas();
    findings.analogRailed[point] = railed ? 1.0 : 0.0;

    logText(LOW, " \n***** DIGITAL OFFSET CAL ********\n");
    if (work.baseband) {
        if (!enterDigitalMode()) {
            return false;
        }
        disableSpeedUp();
        work.digital.offset[point] = nullOffset(work, work.digital.midReference[point], railed);
        findings.digitalVolts[point] = work.integrator.makeMeas();
        findings.digitalRailed[point] = railed ? 1.0 : 0.0;
    }
    return true;
}

void CalALCModDriver::disableSpeedUp()
{
    if (m_frequencyHz >= kSlowLoopBelowHz) {
        m_fi->setLatch(rf::ALC_SPEEDUP, 0);
    }
}

double CalALCModDriver::nullOffset(Work& work, double reference, bool& railed)
{
    return calibrateALCModOffset(reference, m_fi->readLatch(rf::ALC_MOD_OFFSET_DAC), m_frequencyHz, railed,
                                 work.referenceDac, work.offsetSearch, work.integrator);
}

double CalALCModDriver::calibrateALCModOffset(double reference, double start, double frequency, bool& railed,
                                              Dac_Setting& referenceDac, MinimizeOffset_Iteration iteration,
                                              Abus_Meas& abus)
{
    referenceDac.applySetting(reference);
    m_fi->delayMsec(settlingMsec(frequency));
    if (const int errorFlag = searchOffset(iteration, abus, start, 0.0); errorFlag != OFFSET_NO_ERROR) {
        logText(LOW, "MinimizeOffset Error Flag #%i     Frequency: %e", errorFlag, frequency);
    }
    const Text<100> railedText{"\nThe ALC Loop railed at %f MHz\n", frequency / 1e6};
    return acceptOffset(iteration, abus, start, railed,
                        {.railedText = railedText.c_str(), .firstReading = LOW, .secondReading = LOW});
}

double CalALCModDriver::searchGain(Work& work, double reference)
{
    const bool roomToStep = reference - kReferenceStep > 0.0 && reference + kReferenceStep <= kDacTop;
    bool parked = false;
    double error = 1.0;
    do {
        double gain = work.biasDac.readSetting();
        if (gain < m_gainStep + 200 || gain > 4000 - m_gainStep) {
            gain = kDacMiddle;
        }
        if (roomToStep) {
            error = walkDownhill(work, reference, gain);
        } else if (std::exchange(parked, true)) {
            m_gainStep /= 2;
        } else {
            work.biasDac.applySetting(kDacMiddle);
        }
    } while (std::abs(error) > kGainToleranceVolts && m_gainStep > 0);
    return error;
}

/// Unless `gain` is right already, goes in the better direction for as long as the error falls, and halves the step.
double CalALCModDriver::walkDownhill(Work& work, double reference, double gain)
{
    const auto errorAt = [&](double code) {
        return measureAbusDeltaAtGainSetting(code, reference, kReferenceStep, work.biasDac, work.referenceDac,
                                             work.integrator);
    };
    if (const double error = errorAt(gain); std::abs(error) <= kGainToleranceVolts) {
        return error;
    }

    const double above = errorAt(gain + m_gainStep);
    const double below = errorAt(gain - m_gainStep);
    const bool up = std::abs(above) < std::abs(below);
    const int step = up ? m_gainStep : -m_gainStep;
    double error = 0.0;
    double next = up ? above : below;
    do {
        gain += step;
        error = next;
        next = errorAt(gain + step);
        logText(HIGH, " Gain Setting: %f       Gain Error: %f\n", gain + step, error);
    } while (std::abs(next) < std::abs(error));

    work.biasDac.applySetting(gain);
    m_gainStep /= 2;
    return error;
}

double CalALCModDriver::measureAbusDeltaAtGainSetting(double gain, double reference, int step, Dac_Setting& gainDac,
                                                      Dac_Setting& referenceDac, Abus_Meas& abus)
{
    const int waitMsec = settlingMsec(m_frequencyHz);
    gainDac.applySetting(gain);
    const double low = readAtReference(std::trunc(reference) - step, waitMsec, referenceDac, abus);
    const double high = readAtReference(std::trunc(reference) + step, waitMsec, referenceDac, abus);
    return low - high;
}

void CalALCModDriver::writeTables(const Work& work, const Findings& findings, int rows)
{
    const auto chain = column(work.chain);
    const auto gain = column(work.analog.gain);
    const auto analogOffset = column(work.analog.offset);
    const auto digitalOffset = column(work.digital.offset);
    const auto formerDigitalGain = column(work.digital.gain);
    CalTestUtils::writeArrayToFile(STORAGE_LOGFILE, {chain, gain, analogOffset, digitalOffset, formerDigitalGain}, rows,
                                   true);
    CalTestUtils::writeArrayToFile(STORAGE_REPORT, {chain, gain, analogOffset, digitalOffset}, rows, true);

    for (const DataStorageType destination : {STORAGE_LOGFILE, STORAGE_REPORT}) {
        CalTestUtils::writeArrayToFile(destination,
                                       {chain,
                                        {"Delta V at final GAIN DAC Value", findings.gainError.data()},
                                        {"ABUS (V) at Final Analog Offset DAC Value", findings.analogVolts.data()},
                                        {"ABUS (V) at Final Digital Offset Dac Value", findings.digitalVolts.data()},
                                        {"Analog Loop Railed Flag (1 = RAILED)", findings.analogRailed.data()},
                                        {"Digital Loop Railed Flag (1 = RAILED)", findings.digitalRailed.data()}},
                                       rows, true);
    }
}

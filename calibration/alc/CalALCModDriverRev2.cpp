#include "calibration/alc/CalALCModDriverRev2.h"

#include "framework/utils/CalTestUtils.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr int kChainLength = 300;
constexpr int kLongestReferenceTable = 2000;
constexpr int kSettlingMsec = 10;
constexpr int kMostRounds = 5;
constexpr double kNullToleranceVolts = 0.05;

double percentPerPoint(double maxHz, bool baseband)
{
    const int typicalPoints = maxHz > 3e9 ? 247 : 140;
    return 100.0 / (baseband ? 2 * typicalPoints : typicalPoints);
}

/// Keeps the first `count` elements of an array that may be stored longer than `array` holds. Only for an array that is
/// never written back, whose stored length need not fit.
bool readLeading(CalArrayBase& array, int count)
{
    const auto whole = std::make_unique<CalArray<kLongestReferenceTable>>(array.name());
    if (!whole->readAtLeast(count) || !array.setSize(count)) {
        return false;
    }
    std::ranges::copy(whole->values().first(count), array.values().begin());
    return true;
}

} // namespace

struct CalALCModDriverRev2::ModeTexts {
    const char* round;
    const char* lastRound;
    const char* failure;
};

/// A search for the code at which an error, which falls as the code rises, is zero.
struct CalALCModDriverRev2::Secant {
    const char* where;
    const char* dacTitle;
    double dacTop;
    double lowestCode;
    double highestCode;
    const char* unlevelledText;
    const char* unconvergedText;
};

bool CalALCModDriverRev2::readArrays(Work& work)
{
    bool ok = work.chain.readExactly(kChainLength);
    CalTestUtils::convertFreqArrayToHz(work.chain.values());
    for (const auto array : {&ModeArrays::gain, &ModeArrays::offset}) {
        ok &= (work.analog.*array).readExactly(kChainLength);
        ok &= (work.digital.*array).readAtLeast(kChainLength) || !work.baseband;
    }
    ok &= readLeading(work.analog.midReference, kChainLength);
    ok &= work.digital.midReference.readAtLeast(kChainLength) || !work.baseband;
    return work.midPower.readExactly(kChainLength) && ok;
}

void CalALCModDriverRev2::adjust(Work& work)
{
    constexpr ModeTexts kTexts{.round = "midV Int Volts: ",
                               .lastRound = " Final midV Int Volts: ",
                               .failure = "Unable to Adjust mod Gain and offset within Tolerance after 5 iterations"};
    switchOutputOn();
    const double percent = percentPerPoint(work.maxHz, work.baseband);
    const auto analogPoints = sweepChain(work, percent, [&](int point) {
        adjustPoint(work, work.analog, point, kTexts);
        return true;
    });
    if (!analogPoints || (work.baseband && !adjustDigitalMode(work, percent))) {
        return;
    }

    writeResults(work, work.digital.gain, kChainLength); // as many as the power array holds
    logTable(work.chain, work.analog);
    if (work.baseband) {
        logTable(work.chain, work.digital);
    }
}

bool CalALCModDriverRev2::adjustDigitalMode(Work& work, double percentPerPoint)
{
    constexpr ModeTexts kTexts{.round = "digital midV Int Volts: ",
                               .lastRound = " Final digital midV Int Volts: ",
                               .failure =
                                   "Unable to Adjust Digital Mod Gain and offset within Tolerance after 5 iterations"};
    logText(LOW, "             ************** Digital Mode ******************\n");
    return enterDigitalMode() && sweepChain(work, percentPerPoint, [&](int point) {
               m_fi->setLatch(rf::ALC_SPEEDUP, 0);
               adjustPoint(work, work.digital, point, kTexts);
               return true;
           });
}

/// A change of the bias moves the null, so the two searches take turns until it stays.
void CalALCModDriverRev2::adjustPoint(Work& work, ModeArrays& mode, int point, const ModeTexts& texts)
{
    const double hz = work.chain[point];
    CalTestUtils::attenControl(CalTestUtils::isMw() ? 5 : 30);
    if (hz > work.maxHz) {
        return;
    }
    m_extremeVolts = m_midVolts = 0.0;
    m_gainValue = work.analog.gain[point];
    work.biasDac.applySetting(m_gainValue);

    const double reference = mode.midReference[point];
    double& offset = mode.offset[point];
    double& gain = mode.gain[point];
    bool railed = false;
    bool nulled = false;
    for (int round = 0; round < kMostRounds && !nulled; ++round) {
        offset =
            calibrateALCModOffset(reference, offset, hz, railed, work.referenceDac, work.offsetSearch, work.integrator);
        gain = calibrateALCModGain(reference, gain, hz, railed, work.referenceDac, work.biasDac, work.integrator);
        m_midVolts = readAtReference(reference, kSettlingMsec, work.referenceDac, work.integrator);
        logText(HIGH, "%s%f\tHi & Lo Vernier Avg int volts: %f\n", texts.round, m_midVolts, m_extremeVolts);
        nulled = std::abs(m_midVolts) <= kNullToleranceVolts;
    }
    logText(MEDIUM, "%s%f\t Final Hi & Lo Vernier Avg int volts: %f\n", texts.lastRound, m_midVolts, m_extremeVolts);
    if (!nulled) {
        fail("CalALCModDriverRev2::run", texts.failure);
    }
}

double CalALCModDriverRev2::calibrateALCModOffset(double reference, double start, double frequency, bool& railed,
                                                  Dac_Setting& referenceDac, MinimizeOffset_Iteration iteration,
                                                  Abus_Meas& abus)
{
    logText(HIGH, " \n*****  OFFSET CAL ********\n");
    referenceDac.applySetting(reference);
    m_fi->delayMsec(kSettlingMsec);

    // The microwave modulator's curve is bowed: the error is shared between its middle and its ends.
    const double desiredVolts = CalTestUtils::isMw() ? -0.5 * (m_extremeVolts - m_midVolts) : 0.0;
    const int errorFlag = searchOffset(iteration, abus, start, desiredVolts);
    logText(HIGH, "extreme intV: %f\tMIDV intV: %f\n", m_extremeVolts, m_midVolts);
    if (errorFlag != OFFSET_NO_ERROR) {
        logText(LOW, "MinimizeOffset Error Flag #%i     Frequency: %f", errorFlag, frequency);
    }
    const Text<100> railedText{"Loop Railed During offset Cal at%f\t MHz\n", frequency / 1e6};
    return acceptOffset(iteration, abus, start, railed,
                        {.railedText = railedText.c_str(), .firstReading = HIGH, .secondReading = MEDIUM});
}

double CalALCModDriverRev2::calibrateALCModGain(double reference, double start, double frequency, bool& /*railed*/,
                                                Dac_Setting& referenceDac, Dac_Setting& gainDac, Abus_Meas& abus)
{
    const double top = gainDac.getSettingUpperLimit();
    const Text<100> unlevelled{"Unit went unleveled during Mod Gain cal at %f MHz  ...FAIL\n", frequency / 1e6};
    const Secant search{.where = "CalALCModDriverRev2::calibrateALCModGain",
                        .dacTitle = "Gain DAC",
                        .dacTop = top,
                        .lowestCode = 0.01 * top,
                        .highestCode = 0.95 * top,
                        .unlevelledText = unlevelled.c_str(),
                        .unconvergedText =
                            "Unable to Converge on Mod Gain DAC setting after 15 Iterations!   ..FAIL\n"};

    m_gainValue = searchBySecant(search, start, [&](double gain, Readings& volts) {
        const double error = measureAbusDeltaAtGainSetting(gain, 0.0, reference, kReferenceStep, gainDac, referenceDac,
                                                           abus, volts.data());
        m_extremeVolts = (volts[0] + volts[2]) / 2.0;
        m_midVolts = volts[1];
        return error;
    });
    return m_gainValue;
}

double CalALCModDriverRev2::calibrateALCModLin(double reference, double start, double frequency, bool& /*railed*/,
                                               Dac_Setting& referenceDac, Dac_Setting& gainDac, Dac_Setting& linDac,
                                               Abus_Meas& abus)
{
    const Text<100> unlevelled{"Unit went unleveled during Mod Lin cal at %f MHz\n", frequency / 1e6};
    const Secant search{.where = "CalALCModDriverRev2::calibrateALCModLin",
                        .dacTitle = "Lin DAC",
                        .dacTop = linDac.getSettingUpperLimit(),
                        .lowestCode = 100.0,
                        .highestCode = 4000.0,
                        .unlevelledText = unlevelled.c_str(),
                        .unconvergedText = "Unable to Converge on Mod Lin DAC setting after 15 Iterations!\n"};

    return searchBySecant(search, start, [&](double code, Readings& volts) {
        linDac.applySetting(code);
        measureAbusDeltaAtGainSetting(m_gainValue, code, reference, kReferenceStep, gainDac, referenceDac, abus,
                                      volts.data());
        return (volts[0] - volts[1]) - (volts[1] - volts[2]);
    });
}

/// A search that fails, which fails the adjustment, repeats its trials in the log at the lowest level.
double CalALCModDriverRev2::searchBySecant(const Secant& search, double start,
                                           FunctionRef<double(double code, Readings&)> errorAt)
{
    constexpr int kMostTrials = 15;
    constexpr int kFirstLenientTrial = 9;
    const bool coarseDac = search.dacTop <= 2000.0;
    const double toleranceVolts = coarseDac ? 0.008 : 0.01;
    double voltsPerCode = coarseDac ? -0.015 : -0.0015;

    Text<1024> summary;
    const auto note = [&](const char* line) {
        CalTestUtils::writeLogfileText(HIGH, line);
        summary.append("%s", line);
    };
    note(Text<60>{"\n%s\tInt Error\tDAC Slope\n", search.dacTitle}.c_str());

    double code = start;
    double lastCode = start;
    double lastError = 0.0;
    for (int trial = 1; trial <= kMostTrials; ++trial) {
        Readings volts{};
        const double error = errorAt(code, volts);
        note(Text<100>{"%f\t%f\t%f\n", code, error, voltsPerCode}.c_str());
        if (std::abs(error) < (trial < kFirstLenientTrial ? toleranceVolts : 3.0 * toleranceVolts)) {
            return code;
        }
        if (std::any_of(volts.begin(), volts.end(), isRailed)) {
            note(search.unlevelledText);
            fail();
            CalTestUtils::writeLogfileText(LOW, summary.c_str());
            return start;
        }
        if (std::abs(code - lastCode) > 1.0) {
            voltsPerCode = CalTestUtils::clip((error - lastError) / (code - lastCode), -1.0, -0.0005);
        }
        lastCode = code;
        lastError = error;
        code = CalTestUtils::pround(
            CalTestUtils::clip(code - error / voltsPerCode, search.lowestCode, search.highestCode), 0);
    }
    fail(search.where, search.unconvergedText);
    CalTestUtils::writeLogfileText(LOW, summary.c_str());
    return code;
}

double CalALCModDriverRev2::measureAbusDeltaAtGainSetting(double gain, double /*linearity*/, double reference, int step,
                                                          Dac_Setting& gainDac, Dac_Setting& referenceDac,
                                                          Abus_Meas& abus, double* readings)
{
    gainDac.applySetting(gain);
    for (int i = 0; i < 3; ++i) {
        readings[i] = readAtReference(std::trunc(reference) + (i - 1.0) * step, kSettlingMsec, referenceDac, abus);
    }
    return readings[0] - readings[2];
}

void CalALCModDriverRev2::logTable(const Array& chain, const ModeArrays& mode)
{
    CalTestUtils::writeArrayToFile(STORAGE_LOGFILE, {column(chain), column(mode.gain), column(mode.offset)},
                                   kChainLength, true);
}

/*
 * Writes starting values for the IQ frequency grid and the seven arrays that follow it, then has
 * the firmware refresh from them. run sends the restore command first, and sends it again instead
 * of the refresh after a failure or an abort. writeDefaults writes the grid ahead of the rest,
 * because the grid sets the element count used for the other arrays, which are filled one after
 * another in a shared buffer.
 */
#include "calibration/iq/CalSetupOxbelline.h"

#include "calibration/CalArrayNames.h"
#include "calibration/iq/BasebandDefaults.h"
#include "calibration/iq/ModulatorFrequency.h"
#include "framework/support/FunctionRef.h"
#include "framework/utils/CalTestUtils.h"

#include <algorithm>

namespace {

using Table = std::array<double, BasebandDefaults::kMostPoints>;

constexpr const char* kRestore = "SERV:PROD:CAL:REST";
constexpr double kMidScale = 32768.0;

// Pairs by position with kVbloCodes: 1 GHz goes with 42160. An entry added to one array needs its
// partner at the same place in the other.
constexpr double kVbloHz[] = {250e6, 500e6, 750e6, 1e9, 1.5e9, 2e9, 3e9, 4e9, 5e9, 6e9};
constexpr double kVbloCodes[] = {39525, 40052, 40842, 42160, 43741, 44795, 47430, 44268, 46112, 47430};

const BasebandDefaults& fittedDefaults()
{
    return BasebandDefaults::forRfBoard(CalTestUtils::getHwId("RF"));
}

// Builds its own grid, since valueAt wants kHz and the caller's grid turns to Hz in fillVbloArray.
// The count must be that of the fitted defaults' grid, or the values come from unfilled zeros.
void fillAlongGrid(double* data, int count, double (BasebandDefaults::*valueAt)(double khz) const)
{
    const BasebandDefaults& defaults = fittedDefaults();
    Table grid{};
    defaults.fillGridKhz(grid.data());
    std::transform(grid.begin(), grid.begin() + count, data, [&](double khz) { return (defaults.*valueAt)(khz); });
}

} // namespace

CalSetupOxbelline::CalSetupOxbelline(FirmwareInterface* fi) : Routine{fi, 750, "Oxbelline Calibration Setup"} {}

int CalSetupOxbelline::run()
{
    CalTestUtils::calTestBegin(getCalTestParameters(), true);
    CalTestUtils::setPercentComplete(5.0);
    const bool ok = writeDefaults(CalTestUtils::writeScpiSource(kRestore));

    // The progress call stands first so that it runs even when ok is false. Its result is true
    // after an abort, which then takes the restore branch.
    if (!CalTestUtils::setPercentComplete(80.0) && ok) {
        logText(HIGH, "REFRESHing the calibration arrays from RAM to FW.\n");
        CalTestUtils::writeScpiSource("SERV:PROD:CAL:REFR");
    } else {
        CalTestUtils::writeScpiSource(kRestore);
    }
    CalTestUtils::setPercentComplete(100.0);
    CalTestUtils::calTestEnd(getCalTestParameters(), ok, true, true, true);
    return 1;
}

/// After a failure or an abort only the progress goes on.
bool CalSetupOxbelline::writeDefaults(bool restored)
{
    Table grid{};
    Table data{};
    int count = 0;
    const auto write = [&](const char* name, const Table& values) {
        return CalTestUtils::writeCalArray(name, std::span{values}.first(count), true);
    };

    bool ok = restored && !CalTestUtils::getAbortStatus();
    if (ok) {
        // Sets count, which the write lambda holds by reference. Until this has run, count is 0
        // and a write would send no elements.
        fillFrequencyIndexArray(grid.data(), count);
        ok = write(bb_array::RF_FREQ_INDEX, grid);
    }
    const auto step = [&](double percent, const char* name, FunctionRef<void()> fill) {
        ok &= !CalTestUtils::setPercentComplete(percent);
        if (ok) {
            fill();
            ok = write(name, data);
        }
    };
    step(10.0, bb_array::IQ_RF_RMS_TARGET, [&] { fillTargetRmsArray(data.data(), count); });
    step(20.0, bb_array::IQ_PRELEVEL_REF, [&] { fillPrelevelArray(data.data(), count); });
    // This turns the shared grid into Hz. The grid has by then been written in kHz, and no later
    // step reads it.
    step(30.0, bb_array::IQ_VBLO, [&] { fillVbloArray(data.data(), grid.data(), count); });
    step(40.0, bb_array::IQ_GAIN_IMB, [&] { data.fill(0.0); });
    step(50.0, bb_array::IQ_QUAD, [&] { data.fill(kMidScale); });
    step(60.0, bb_array::IQ_I_OFFSET, [&] { data.fill(kMidScale); });
    step(70.0, bb_array::IQ_Q_OFFSET, [&] { data.fill(kMidScale); });
    return ok;
}

void CalSetupOxbelline::fillFrequencyIndexArray(double* frequencies, int& count)
{
    count = fittedDefaults().fillGridKhz(frequencies);
}

void CalSetupOxbelline::fillTargetRmsArray(double* data, int count)
{
    fillAlongGrid(data, count, &BasebandDefaults::rmsTarget);
}

void CalSetupOxbelline::fillPrelevelArray(double* data, int count)
{
    fillAlongGrid(data, count, &BasebandDefaults::prelevelCode);
}

void CalSetupOxbelline::fillVbloArray(double* data, double* frequencies, int count)
{
    // Converts in place, so a second call with the same array would scale it twice.
    CalTestUtils::convertFreqArrayToHz({frequencies, frequencies + count});
    std::transform(frequencies, frequencies + count, data, [](double hz) {
        const double code = CalTestUtils::getCalArrayElementUsingIndex(modulatorHz(hz), kVbloCodes, kVbloHz, true);
        // Rounded because a DAC code is a whole number.
        return CalTestUtils::pround(code, 0);
    });
}

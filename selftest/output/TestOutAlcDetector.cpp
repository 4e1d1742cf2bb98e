/*
 * Reads the level detector with the loop open, in up to three bands, first with the least RF and
 * then with a high level. Each band records both readings and the minimum less the high one. The
 * RF board's id chooses how the two lower bands are judged, and the third band is measured only
 * where its amplifiers are fitted.
 */
#include "selftest/output/TestOutAlcDetector.h"

#include "framework/support/Hardware.h"
#include "framework/utils/CalTestUtils.h"
#include "selftest/output/OutputLatchList.h"
#include "selftest/pattern/BoxTemperature.h"
#include "selftest/pattern/Pass.h"
#include "selftest/pattern/SavedState.h"

namespace {

// Holds what is the same on every board. The indices of the high level and the delta are kept
// apart in Judging, because on some bands they vary with the board.
struct Band {
    double freqMHz;
    int highOffset;
    int minIndex;
    const char* minName;
    const char* highName;
    const char* deltaName;
};

constexpr Band kHet{.freqMHz = 100.0,
                    .highOffset = 1550,
                    .minIndex = 0,
                    .minName = "ALC Detector HET Min",
                    .highName = "ALC Detector HET High",
                    .deltaName = "ALC Detector Delta HET"};

constexpr Band kLowBand{.freqMHz = 1000.0,
                        .highOffset = 1900,
                        .minIndex = 3,
                        .minName = "ALC Detector Lowband Min",
                        .highName = "ALC Detector Lowband High",
                        .deltaName = "ALC Detector Delta Lowband"};

constexpr Band kHighBand{.freqMHz = 5000.0,
                         .highOffset = 1295,
                         .minIndex = 6,
                         .minName = "ALC Detector Highband Min",
                         .highName = "ALC Detector Highband High",
                         .deltaName = "ALC Detector Delta Highband"};

/// How a band's high level is judged, which depends on the board's amplifiers.
struct Judging {
    int highIndex;
    int deltaIndex;
    double coefficient; ///< of the high level; the delta has the opposite one
};

constexpr Judging kEarlierHet{.highIndex = 1, .deltaIndex = 2, .coefficient = -0.85};
constexpr Judging kLaterHet{.highIndex = 1, .deltaIndex = 2, .coefficient = -0.34};
constexpr Judging kEarlierLowBand{.highIndex = 4, .deltaIndex = 5, .coefficient = -0.7};
// The coefficient of 0 takes the temperature out of both the high level and the delta.
constexpr Judging kLaterLowBand{.highIndex = 9, .deltaIndex = 10, .coefficient = 0.0};
constexpr Judging kAnyHighBand{.highIndex = 7, .deltaIndex = 8, .coefficient = -1.26};

// The boundary is between ids 4 and 5: id 4 still gets `earlier`.
Judging forThisBoard(const Judging& earlier, const Judging& later)
{
    return CalTestUtils::getHwId("RF") <= 4 ? earlier : later;
}

} // namespace

int TestOutAlcDetector::run()
{
    const SavedLatches saved{kOutputLatchList};

    return runPasses(*this, [&](Pass& pass) {
        const bool highBand = hasHighBand();
        // Measured once in a pass, so the terms of all the bands rest on the same temperature.
        const auto box = BoxTemperature::measure(*m_fi, kOutputReferenceCelsius);

        const auto recordMin = [&](const Band& band) {
            return pass.record(band.minIndex, band.minName, [&] { return alcDetectorTest(kLeastRf, band.freqMHz); });
        };
        const auto recordHigh = [&](const Band& band, const Judging& judging) {
            return pass.record(judging.highIndex, band.highName, box.term(judging.coefficient), [&] {
                return alcDetectorTest({.reference = 3000, .bias = 2048, .offset = band.highOffset}, band.freqMHz);
            });
        };
        // The high level is subtracted in the delta, so whatever raises it lowers the delta by as
        // much. That is why kEarlierHet's -0.85 becomes +0.85 here. The delta itself is already
        // worked out and nothing is measured.
        const auto recordDelta = [&](const Band& band, const Judging& judging, double delta) {
            pass.record(judging.deltaIndex, band.deltaName, box.term(-judging.coefficient), [&] { return delta; });
        };

        const double hetMin = recordMin(kHet);
        const Judging het = forThisBoard(kEarlierHet, kLaterHet);
        const double hetHigh = recordHigh(kHet, het);
        recordDelta(kHet, het, hetMin - hetHigh);
        pass.progress(33);

        const double lbMin = recordMin(kLowBand);
        const double lbHigh = recordHigh(kLowBand, forThisBoard(kEarlierLowBand, kLaterLowBand));
        recordDelta(kLowBand, forThisBoard(kEarlierLowBand, kLaterLowBand), lbMin - lbHigh);
        pass.progress(67);

        // The 0.0 is a placeholder that is not recorded: the delta that would use it stands under
        // the same condition below.
        const double hbMin = highBand ? recordMin(kHighBand) : 0.0;
        pass.progress(83);
        if (highBand) {
            const double hbHigh = recordHigh(kHighBand, kAnyHighBand);
            recordDelta(kHighBand, kAnyHighBand, hbMin - hbHigh);
        }
    });
}

// Sets up the output before writing the codes and opening the loop, so that the codes given here
// are the last ones written. The frequency comes in MHz and is passed on in Hz: 5000 becomes 5e9.
double TestOutAlcDetector::alcDetectorTest(const ModulatorCodes& codes, double freqMHz)
{
    initOutputAt(*m_fi, freqMHz * 1e6);
    setModulatorDacs(*m_fi, codes);
    openLoop(*m_fi);
    logText(MEDIUM, "\nRF Frequency set to %g MHz\n", freqMHz);
    logText(MEDIUM, "bias DAC = %d; offset DAC = %d; ref DAC = %d\n", codes.bias, codes.offset, codes.reference);

    // Without RF the detector is too close to 0 V to settle within a percentage.
    if (codes.reference > 200) {
        detSettled(*m_fi);
    } else {
        // kLeastRf, with its reference of 0, comes here and gets a fixed wait; the high levels,
        // with a reference of 3000, wait for the detector instead.
        m_fi->delayMsec(150);
    }
    return readPoint(*m_fi, "RF: ALC_DET");
}

#include "selftest/output/TestOutAlcDetector.h"

#include "framework/support/Hardware.h"
#include "framework/utils/CalTestUtils.h"
#include "selftest/output/OutputLatchList.h"
#include "selftest/pattern/BoxTemperature.h"
#include "selftest/pattern/Pass.h"
#include "selftest/pattern/SavedState.h"

namespace {

struct RecordKey {
    int index;
    const char* name;
};

struct Band {
    double freqMHz;
    int highOffset;
    double coefficient; ///< of the high level; the delta has the opposite one
    RecordKey min;
    RecordKey high;
    RecordKey delta;
};

constexpr Band hetBand(bool later)
{
    return {.freqMHz = 100.0,
            .highOffset = 1550,
            .coefficient = later ? -0.34 : -0.85,
            .min = {0, "ALC Detector HET Min"},
            .high = {1, "ALC Detector HET High"},
            .delta = {2, "ALC Detector Delta HET"}};
}

constexpr Band lowBand(bool later)
{
    return {.freqMHz = 1000.0,
            .highOffset = 1900,
            .coefficient = later ? 0.0 : -0.7,
            .min = {3, "ALC Detector Lowband Min"},
            .high = {later ? 9 : 4, "ALC Detector Lowband High"},
            .delta = {later ? 10 : 5, "ALC Detector Delta Lowband"}};
}

constexpr Band kHighBand{.freqMHz = 5000.0,
                         .highOffset = 1295,
                         .coefficient = -1.26,
                         .min = {6, "ALC Detector Highband Min"},
                         .high = {7, "ALC Detector Highband High"},
                         .delta = {8, "ALC Detector Delta Highband"}};

} // namespace

int TestOutAlcDetector::run()
{
    const SavedLatches saved{kOutputLatchList};

    return runPasses(*this, [&](Pass& pass) {
        const bool highBand = hasHighBand();
        const auto box = BoxTemperature::measure(*m_fi, kOutputReferenceCelsius);
        const bool later = CalTestUtils::getHwId("RF") > 4;

        const auto recordMin = [&](const Band& band) {
            return pass.record(band.min.index, band.min.name, [&] { return alcDetectorTest(kLeastRf, band.freqMHz); });
        };
        const auto recordHighAndDelta = [&](const Band& band, double min) {
            const double high = pass.record(band.high.index, band.high.name, box.term(band.coefficient), [&] {
                return alcDetectorTest({.reference = 3000, .bias = 2048, .offset = band.highOffset}, band.freqMHz);
            });
            pass.record(band.delta.index, band.delta.name, box.term(-band.coefficient), [&] { return min - high; });
        };

        recordHighAndDelta(hetBand(later), recordMin(hetBand(later)));
        pass.progress(33);
        recordHighAndDelta(lowBand(later), recordMin(lowBand(later)));
        pass.progress(67);
        const double highBandMin = highBand ? recordMin(kHighBand) : 0.0;
        pass.progress(83);
        if (highBand) {
            recordHighAndDelta(kHighBand, highBandMin);
        }
    });
}

double TestOutAlcDetector::alcDetectorTest(const ModulatorCodes& codes, double freqMHz)
{
    initOutputAt(*m_fi, freqMHz * 1e6);
    setModulatorDacs(*m_fi, codes);
    openLoop(*m_fi);
    logText(MEDIUM, "\nRF Frequency set to %g MHz\n", freqMHz);
    logText(MEDIUM, "bias DAC = %d; offset DAC = %d; ref DAC = %d\n", codes.bias, codes.offset, codes.reference);

    // Without RF the detector is too close to 0 V to settle within a percentage.
    if (codes.reference > 200) {
        waitForAlcDetector(*m_fi);
    } else {
        m_fi->delayMsec(150);
    }
    return readPoint(*m_fi, "RF: ALC_DET");
}

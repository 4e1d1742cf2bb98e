/*
 * Walks up the band edges from 3.2 GHz to 10 GHz and records the path level at each, the input
 * detector at some, and the change from the edge before. The loop carries the last level forward,
 * so the table must stay in ascending order for the changes to match their names. The gain DAC is
 * neither written nor saved here.
 */
#include "selftest/microwave/multiplier/TestMwMultRfPaths1.h"

#include "framework/support/Latches.h"
#include "selftest/microwave/MwPoints.h"
#include "selftest/microwave/MwRecord.h"
#include "selftest/microwave/multiplier/PathLevel.h"
#include "selftest/pattern/SavedState.h"

namespace {

constexpr std::array latchList{mw::MULT20_ATTEN1, mw::MULT20_ATTEN2, mw::MULT20_SW};

struct BandEdge {
    double hz;
    MwRecord level;
    // The input is measured at every edge, since the level needs it, but it gets a record of its
    // own just where this is set.
    std::optional<MwRecord> input;
    std::optional<MwRecord> change; ///< from the edge before
    double carried = 0.0;           ///< the coefficient of a term in the level that the next change is taken from
    int percent = 0;                ///< reported after the edge's records, unless it is 0
};

constexpr BandEdge kEdges[] = {
    {.hz = 3.2e9, .level = {0, "Filter Edge 3.20 GHz", -0.536}, .input = {{1, "Input Detector @3.20GHz", 0.039}}},
    {.hz = 5e9,
     .level = {2, "Filter Edge 5.00 GHz", -0.691},
     .change = {{3, "Filter 5-3.2 GHz Delta", -0.15}},
     .percent = 21},
    {.hz = 5.01e9,
     .level = {4, "Filter Edge 5.01 GHz", -1.77},
     .input = {{5, "Input Detector @5.01GHz", 0.203}},
     .change = {{6, "Filter 5.01-5 GHz Delta", -1.07}},
     .percent = 36},
    {.hz = 6.4e9, .level = {7, "Filter Edge 6.40 GHz", -1.23}, .change = {{8, "Filter 6.4-5.01 GHz Delta", 0.53}}},
    {.hz = 6.41e9,
     .level = {9, "Filter Edge 6.41 GHz", -1.25},
     .change = {{10, "Filter 6.41-6.4 GHz Delta"}},
     .carried = -0.022,
     .percent = 57},
    {.hz = 8e9, .level = {11, "Filter Edge 8.00 GHz", -0.992}, .change = {{12, "Filter 8-6.41 GHz Delta", 0.252}}},
    {.hz = 8.01e9,
     .level = {13, "Filter Edge 8.01 GHz", -0.987},
     .input = {{14, "Input Detector @8.01GHz", 0.12}},
     .change = {{15, "Filter 8.01-8 GHz Delta"}},
     .percent = 84},
    {.hz = 10e9,
     .level = {16, "Filter Edge 10.0 GHz", -0.98},
     .input = {{17, "Input Detector @10.0GHz", 0.08}},
     .change = {{18, "Filter 10-8.01 GHz Delta"}}},
};

} // namespace

int TestMwMultRfPaths1::run()
{
    const SavedLatches saved{latchList};

    return runPasses(*this, [&](Pass& pass) {
        const auto box = BoxTemperature::measureWithShortLine(*m_fi, kMwReferenceCelsius);

        double previous = 0.0;
        for (const BandEdge& edge : kEdges) {
            double input = 0.0;
            // Taking the level also fills input, so this must come before the input record.
            const double level = edge.level.take(pass, box, [&] { return multDetDelta(edge.hz, input); });
            if (edge.input) {
                edge.input->take(pass, box, [&] { return input; });
            }
            // The first edge has no change, so the initial 0.0 in previous is never subtracted.
            if (edge.change) {
                edge.change->take(pass, box, [&] { return level - previous; });
            }
            // At 6.41 GHz the carried coefficient is -0.022, so the 8 GHz change is taken from the
            // 6.41 GHz level plus box.term(-0.022). The other edges carry 0.0. The 6.41 GHz level
            // record itself isn't affected.
            previous = level + box.term(edge.carried);

            if (edge.percent != 0) {
                pass.progress(edge.percent);
            }
        }
    });
}

double TestMwMultRfPaths1::multDetDelta(double frequencyHz, double& inputReading)
{
    m_fi->setOutputFrequency(frequencyHz);
    const PathReading reading = measurePathLevel(*m_fi);
    inputReading = reading.inputVolts;
    return reading.levelVolts;
}

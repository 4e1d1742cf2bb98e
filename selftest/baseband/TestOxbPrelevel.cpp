/*
 * Walks one table of records, moving the prelevel reference DAC to minimum, middle and maximum and
 * reading the loop's points at each. Set-up prepares the LO path and parks the quadrature DAC, so
 * only the reference changes between rows. Each record also gets a temperature term made from the
 * row's coefficient.
 */
#include "selftest/baseband/TestOxbPrelevel.h"

#include "selftest/baseband/BasebandBoard.h"
#include "selftest/pattern/BoxTemperature.h"
#include "selftest/pattern/Pass.h"
#include "selftest/pattern/SavedState.h"

#include <optional>

namespace {

constexpr const char* kReference = "BB: ABUS_PRE_LEVEL_REF";
constexpr const char* kDrive = "BB: ABUS_LO_MOD_DRIVE";
constexpr const char* kLoDetector = "BB: ABUS_LO_DET";
constexpr const char* kLoopDetector = "BB: ABUS_PRE_LEVEL_DET";

struct PrelevelRecord {
    int index;
    const char* name;
    std::optional<uint32_t> code; ///< when left out, the DAC stays as it is
    const char* point;
    double coefficient = 0.0;
};

/// The host's limits have no index 9.
constexpr PrelevelRecord kRecords[] = {
    {.index = 0, .name = "Prelevel Amp Bias", .point = "BB: ABUS_LO_AMP2_VCC", .coefficient = 0.16},
    {.index = 1, .name = "Prelevel Ref Min", .code = 0, .point = kReference},
    {.index = 2, .name = "LO Mod Drive Min", .point = kDrive, .coefficient = 0.2},
    {.index = 3, .name = "Prelevel Modulators Min", .point = kLoDetector},
    {.index = 4, .name = "Prelevel Detector Min", .point = kLoopDetector, .coefficient = -0.07},
    {.index = 5, .name = "Prelevel Ref Mid", .code = kDacMid, .point = kReference},
    {.index = 6, .name = "LO Mod Drive Mid", .point = kDrive, .coefficient = 0.2},
    {.index = 7, .name = "Prelevel Modulators Mid", .point = kLoDetector, .coefficient = -0.06},
    {.index = 8, .name = "Prelevel Detector Mid", .point = kLoopDetector},
    {.index = 13, .name = "Prelevel Ref Max", .code = kDacMax, .point = kReference, .coefficient = 0.014},
    {.index = 10, .name = "LO Mod Drive Max", .point = kDrive},
    {.index = 11, .name = "Prelevel Modulators Max", .point = kLoDetector},
    {.index = 12, .name = "Prelevel Detector Max", .point = kLoopDetector, .coefficient = 0.09},
};

// Rows without a code depend on the last row that had one, so the table's order is part of the
// measurement: index 5 sets the DAC to middle, and 6, 7 and 8 are read at that setting. Index 0
// comes before the first code and is read with the DAC as set-up left it.
double measure(FirmwareInterface& fi, const PrelevelRecord& row)
{
    if (!row.code) {
        return readPoint(fi, row.point, kBasebandSampling);
    }
    fi.setLatch(bb::PRE_LEVEL_REF_DAC, *row.code);
    return readAfterSettling(fi, row.point);
}

} // namespace

int TestOxbPrelevel::run()
{
    const SavedLatches saved{kLoPathLatches};

    return runPasses(*this, [&](Pass& pass) {
        initBox();
        // Taken once a pass, so that all rows are judged at the same box temperature.
        const auto box = BoxTemperature::measure(*m_fi, kBasebandReferenceCelsius);
        for (const PrelevelRecord& row : kRecords) {
            pass.record(row.index, row.name, box.term(row.coefficient), [&] { return measure(*m_fi, row); });
        }
    });
}

void TestOxbPrelevel::initBox() const
{
    setUpLoPath(*m_fi);
    // Comes after setUpLoPath, so that mid scale holds whatever that call does to the latch.
    m_fi->setLatch(bb::QUAD_DAC, kDacMid);
}

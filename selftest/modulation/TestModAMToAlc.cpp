/*
 * Sends a DC level from the DDS through the AM depth DAC and the selected AM mode, and reads the
 * point where AM joins the level loop's reference. Each pass first puts the RF or the microwave
 * level loop into a known state and then works through one table of records. The rows build on
 * each other, so their order is part of the test. The kind of instrument selects the latches, the
 * test point and the temperature coefficients; the output section selects some of the record
 * numbers.
 */
#include "selftest/modulation/TestModAMToAlc.h"

#include "framework/support/Hardware.h"
#include "framework/utils/CalTestUtils.h"
#include "selftest/modulation/ModulationPath.h"
#include "selftest/output/OutputLoop.h"
#include "selftest/pattern/BoxTemperature.h"
#include "selftest/pattern/Pass.h"
#include "selftest/pattern/SavedState.h"

namespace {

// This list and the microwave one must have the same length, eight at present. The conditional in
// run() picks between them, and a std::array's size is part of its type.
constexpr std::array kRfLatches{rf::ALC_RF_OFF_L,   rf::ATTEN,           rf::MOD_PATH,         rf::ALC_REF_DAC,
                                rf::ALC_TC_ADJ_DAC, rf::ALC_OPEN_LOOP_H, rf::ALC_AM_INPUT_DAC, rf::ALC_AM_ENABLE};
constexpr std::array kMwLatches{mw::ALC_RF_OFF_L,  mw::ATTEN,           rf::MOD_PATH,
                                mw::ALC_LVL_DAC,   mw::ALC_OPEN_LOOP_H, rf::ALC_AM_INPUT_DAC,
                                rf::ALC_AM_ENABLE, mw::ALC_AM_ENABLE_L};

enum AmMode : int { AM_OFF = 0, AM_LINEAR = 1, AM_EXPONENTIAL = 2 };

/// A record sets only what it names; the rest stands from the record before it.
struct AmRecord {
    int index;
    // Replaces index on instruments with the later output section. The linear mid-scale row is
    // record 10, or 15 there; rows without it keep one number for both.
    std::optional<int> laterBoardIndex;
    const char* name;
    const char* ddsCommand = nullptr;
    // Optional because 0 is a real setting: an empty value leaves the DAC alone, while 0 writes
    // its minimum.
    std::optional<int> depthDac;
    // Empty leaves the mode as it is, which differs from AM_OFF. Record 4 names neither mode nor
    // depth, so it runs in linear mode at 4095, as the row before it left them.
    std::optional<AmMode> mode;
    double rfCoefficient = 0.0;
    double mwCoefficient = 0.0;
    std::optional<int> progress;
};

// clang-format off
constexpr AmRecord kRecords[] = {
    {.index = 0, .name = "AM Disabled",
     .ddsCommand = kDdsToMaxShort, .depthDac = 4095, .mode = AM_OFF},
    {.index = 1, .name = "AM- Lin Input DAC Min",
     .ddsCommand = kDdsToMinShort, .depthDac = 0, .mode = AM_LINEAR, .progress = 20},
    {.index = 10, .laterBoardIndex = 15, .name = "AM- Lin Input DAC Mid",
     .depthDac = 2048, .rfCoefficient = -0.055, .mwCoefficient = +0.0163},
    {.index = 11, .laterBoardIndex = 16, .name = "AM- Lin Input DAC Max",
     .depthDac = 4095, .rfCoefficient = -0.095, .mwCoefficient = +0.029, .progress = 40},
    {.index = 4, .name = "AM+ Lin Input DAC Max",
     .ddsCommand = kDdsToMaxShort, .rfCoefficient = -0.029},
    {.index = 5, .name = "AM- Exp Input DAC Min",
     .ddsCommand = kDdsToMinShort, .depthDac = 0, .mode = AM_EXPONENTIAL, .progress = 60},
    {.index = 12, .laterBoardIndex = 17, .name = "AM- Exp Input DAC Mid",
     .depthDac = 2048, .rfCoefficient = -0.47, .mwCoefficient = +0.304},
    {.index = 13, .laterBoardIndex = 18, .name = "AM- Exp Input DAC Max",
     .depthDac = 4095, .rfCoefficient = -0.93, .mwCoefficient = +0.616, .progress = 80},
    {.index = 14, .name = "AM+ Exp Input DAC Max",
     .ddsCommand = kDdsToMaxShort, .rfCoefficient = -0.014, .mwCoefficient = -0.664},
};
// clang-format on

double measure(FirmwareInterface& fi, const AmRecord& row, const char* point)
{
    // The DDS, the depth and the mode are all in place before the point is read. The first row
    // names all three, so a new pass doesn't inherit them from the last row of the pass before.
    if (row.ddsCommand != nullptr) {
        CalTestUtils::writeScpiSource(row.ddsCommand);
    }
    if (row.depthDac) {
        fi.setLatch(rf::ALC_AM_INPUT_DAC, *row.depthDac);
    }
    if (row.mode) {
        fi.setLatch(rf::ALC_AM_ENABLE, *row.mode);
    }
    return readPoint(fi, point);
}

} // namespace

int TestModAMToAlc::run()
{
    const bool microwave = CalTestUtils::isMw();
    const SavedLatches saved{microwave ? kMwLatches : kRfLatches};

    return runPasses(*this, [&](Pass& pass) {
        const bool laterBoard = hasLaterOutputSection();
        const auto box = BoxTemperature::measureWithShortLine(*m_fi, 38.6);
        pass.progress(0);
        // Repeated in every pass. It doesn't write the depth DAC or rf::ALC_AM_ENABLE, which the
        // first row sets.
        const char* point = initTest();

        for (const AmRecord& row : kRecords) {
            const int index = laterBoard ? row.laterBoardIndex.value_or(row.index) : row.index;
            // A row without a coefficient for this kind of instrument uses 0.0, as record 4 does
            // on microwave instruments.
            const double term = box.term(microwave ? row.mwCoefficient : row.rfCoefficient);
            pass.record(index, row.name, term, [&] { return measure(*m_fi, row, point); });
            if (row.progress) {
                pass.progress(*row.progress);
            }
        }
    });
}

// Sets up the level loop that this instrument uses, with the DDS as the AM source in both cases,
// and returns the point to read. The latches written here must also be in the matching list at the
// top, or they would not be saved.
const char* TestModAMToAlc::initTest()
{
    m_fi->setOutputFrequency(1e9);
    if (CalTestUtils::isMw()) {
        setLatches(*m_fi, {{mw::ALC_RF_OFF_L, 0},
                           {mw::ATTEN, 31},
                           {rf::MOD_PATH, kAmFromDds},
                           {mw::ALC_LVL_DAC, 32768},
                           {mw::ALC_OPEN_LOOP_H, 0},
                           {mw::ALC_AM_ENABLE_L, 0}});
        return "MW: AM";
    }
    setLatches(*m_fi, {{rf::ALC_RF_OFF_L, 0},
                       {rf::ATTEN, 1},
                       {rf::MOD_PATH, kAmFromDds},
                       {rf::ALC_REF_DAC, 2048},
                       {rf::ALC_TC_ADJ_DAC, 2091},
                       {rf::ALC_OPEN_LOOP_H, 0}});
    return "RF: ALC_REF_PLUS_AM";
}

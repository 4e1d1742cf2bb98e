#include "selftest/baseband/TestOxbIQDacs.h"

#include "framework/utils/CalTestUtils.h"
#include "selftest/baseband/BasebandBoard.h"
#include "selftest/pattern/BoxTemperature.h"
#include "selftest/pattern/Pass.h"
#include "selftest/pattern/SavedState.h"

#include <optional>

namespace {

constexpr std::array latchList{
    bb::ARB_INTERRUPT_MASK, rf::RF_BAND_SEL,        bb::IQ_DAC_REG_0C,         bb::IQ_DAC_REG_10,
    bb::IQ_DAC_REG_0E,      bb::IQ_DAC_REG_12,      bb::ARB_ROUTING_CNTL,      bb::ARB_I_DATA,
    bb::IQ_I_GAIN_DAC,      bb::IQ_I_OFFSET_DAC,    bb::IQ_I_OFFSET_POLARITY,  bb::KEST_I_OFFSET_DAC,
    bb::ARB_Q_DATA,         bb::IQ_Q_GAIN_DAC,      bb::IQ_Q_OFFSET_DAC,       bb::IQ_Q_OFFSET_POLARITY,
    bb::KEST_Q_OFFSET_DAC,  bb::ARB_MULT_COEFF_A,   bb::ARB_MULT_COEFF_B,      bb::ARB_MULT_COEFF_C,
    bb::ARB_MULT_COEFF_D,   bb::IQ_ARB_MOD_DISABLE, bb::IQ_EXT_IN_MOD_DISABLE, bb::IQ_EXT_IN_ENABLE,
};

enum class Point { True, Bar, CommonMode };

constexpr int kPlus = 0;
constexpr int kMinus = 1;

struct Aux {
    int code;
    int polarity;
};

/// A record of each channel. A DAC that a row leaves out stays as it is.
struct DacRecord {
    const char* nameI;
    const char* nameQ;
    uint32_t data;
    std::optional<int> gain;
    std::optional<Aux> aux;
    Point point = Point::True;
    double coefficient = 0.0;
};

/// In the order of their indices: all rows for I, then all for Q.
constexpr DacRecord kRecords[] = {
    {.nameI = "I Main DAC Mid", .nameQ = "Q Main DAC Mid", .data = 0},
    {.nameI = "I Main DAC Bar Mid", .nameQ = "Q Main DAC Bar Mid", .data = 0, .point = Point::Bar},
    {.nameI = "I Main DAC +MAX", .nameQ = "Q Main DAC +MAX", .data = kPositiveFullScale},
    {.nameI = "I Main DAC Bar +MAX", .nameQ = "Q Main DAC Bar +MAX", .data = kPositiveFullScale, .point = Point::Bar},
    {.nameI = "I Main DAC -MAX", .nameQ = "Q Main DAC -MAX", .data = kNegativeFullScale},
    {.nameI = "I Main DAC Bar -MAX", .nameQ = "Q Main DAC Bar -MAX", .data = kNegativeFullScale, .point = Point::Bar},
    {.nameI = "I DAC Gain Scaling Min (CM)",
     .nameQ = "Q DAC Gain Scaling Min (CM)",
     .data = 0,
     .gain = 0,
     .point = Point::CommonMode},
    {.nameI = "I DAC Gain Scaling Min", .nameQ = "Q DAC Gain Scaling Min", .data = kPositiveFullScale, .gain = 0},
    {.nameI = "I DAC Gain Scaling Max (CM)",
     .nameQ = "Q DAC Gain Scaling Max (CM)",
     .data = 0,
     .gain = 1023,
     .point = Point::CommonMode},
    {.nameI = "I DAC Gain Scaling Max",
     .nameQ = "Q DAC Gain Scaling Max",
     .data = kPositiveFullScale,
     .gain = 1023,
     .coefficient = 0.029},
    {.nameI = "I Aux DAC +MIN", .nameQ = "Q Aux DAC +MIN", .data = 0, .gain = 0, .aux = Aux{0, kPlus}},
    {.nameI = "I Aux DAC +MAX", .nameQ = "Q Aux DAC +MAX", .data = 0, .gain = 0, .aux = Aux{1023, kPlus}},
    {.nameI = "I Aux DAC -MIN", .nameQ = "Q Aux DAC -MIN", .data = 0, .gain = 0, .aux = Aux{0, kMinus}},
    {.nameI = "I Aux DAC -MAX", .nameQ = "Q Aux DAC -MAX", .data = 0, .gain = 0, .aux = Aux{1023, kMinus}},
};

const char* testPoint(const BasebandChannel& channel, Point point)
{
    if (point == Point::CommonMode) {
        return channel.internalCommonMode;
    }
    return channel.internal[point == Point::True ? Side::True : Side::Bar];
}

double measure(FirmwareInterface& fi, const BasebandChannel& channel, const DacRecord& row)
{
    fi.setLatch(channel.data, row.data);
    if (row.gain) {
        fi.setLatch(channel.gainDac, *row.gain);
    }
    if (row.aux) {
        setLatches(fi, {{channel.auxDac, row.aux->code}, {channel.auxPolarity, row.aux->polarity}});
    }
    return readAfterSettling(fi, testPoint(channel, row.point));
}

} // namespace

int TestOxbIQDacs::run()
{
    const SavedLatches saved{latchList};

    return runPasses(*this, [&](Pass& pass) {
        m_fi->setLatch(bb::ARB_INTERRUPT_MASK, 0);
        initBox();
        const auto box = BoxTemperature::measure(*m_fi, kBasebandReferenceCelsius);

        int index = 0;
        for (const DacRecord& row : kRecords) {
            pass.record(index++, row.nameI, box.term(row.coefficient), [&] { return measure(*m_fi, kChannelI, row); });
        }
        for (const DacRecord& row : kRecords) {
            pass.record(index++, row.nameQ, box.term(row.coefficient), [&] { return measure(*m_fi, kChannelQ, row); });
        }
    });
}

void TestOxbIQDacs::initBox() const
{
    CalTestUtils::rfBypass(true);
    setLatches(*m_fi, kDacRegistersCleared);
    setLatches(*m_fi, {{bb::ARB_ROUTING_CNTL, kRouteDataLatches}, {bb::IQ_I_GAIN_DAC, 512}, {bb::IQ_Q_GAIN_DAC, 512}});
    for (const BasebandChannel& channel : {kChannelI, kChannelQ}) {
        setLatches(*m_fi, {{channel.auxDac, 0}, {channel.auxPolarity, kPlus}});
    }
    setLatches(*m_fi, kUnityMultiplier);
    setLatches(*m_fi, kModulatorOffsetsCentred);
    setLatches(*m_fi, {{bb::IQ_ARB_MOD_DISABLE, 0}, {bb::IQ_EXT_IN_MOD_DISABLE, 1}, {bb::IQ_EXT_IN_ENABLE, 0}});
}

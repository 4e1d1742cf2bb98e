#include "framework/support/Latches.h"
#include "framework/utils/BoardId.h"
#include "framework/utils/CalTestUtils.h"
#include "framework/utils/FirmwareRevision.h"

namespace {

bool latchExists(const char* name)
{
    const bool hasPowerLimit = CalTestUtils::getHwId("RF") > 4;
    return hasPowerLimit || std::strcmp(name, rf::POWER_LIMIT_DAC) != 0;
}

/// The codes run from the highest level down to level 1; 0 when none is installed.
int optionLevel(FirmwareInterface& fi, std::initializer_list<const char*> codes)
{
    int level = static_cast<int>(codes.size());
    for (const char* code : codes) {
        if (fi.isOptionInstalled(code)) {
            break;
        }
        --level;
    }
    return level;
}

} // namespace

void CalTestUtils::saveLatches(std::span<const char* const> names, uint32_t* values)
{
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (latchExists(names[i])) {
            values[i] = m_fi->readLatch(names[i]);
        }
    }
}

void CalTestUtils::recallLatches(std::span<const char* const> names, const uint32_t* values)
{
    for (std::size_t i = names.size(); i-- > 0;) {
        if (latchExists(names[i])) {
            m_fi->setLatch(names[i], values[i]);
        }
    }
}

bool CalTestUtils::testLatch(const char* name, uint32_t value)
{
    m_fi->setLatch(name, value);
    const uint32_t readback = m_fi->readLatch(name);
    logText(MEDIUM, "Wrote %0#10X to %s --- Readback %0#10X", value, name, readback);
    writeLogfileText(MEDIUM, readback == value ? "\n" : "   FAIL\n");
    return readback == value;
}

bool CalTestUtils::testOxbMemory(uint32_t address, int length, int width, bool flag, int& failures)
{
    const bool ran = writeSource(":DIAG:BBG:TEST:SDR #H%X,%d,%d,%d\n", address, length, width, flag ? 1 : 0);
    const auto count = askSourceReporting<10>(":DIAG:BBG:TEST:SDR?\n").integer();
    failures = ran && count ? *count : 1;
    return failures == 0;
}

int CalTestUtils::getHwId(const char* board)
{
    return leadingInteger(BoardId::read(*m_fi, board).hardwareId.c_str()).value_or(0);
}

int CalTestUtils::getOfRev(const char* board)
{
    return leadingInteger(BoardId::read(*m_fi, board).revision.c_str()).value_or(0);
}

bool CalTestUtils::isDigital()
{
    if (!m_fitted.digital) {
        m_fitted.digital = m_fi->isBoardPresent("BB");
    }
    return *m_fitted.digital;
}

bool CalTestUtils::isMw()
{
    if (!m_fitted.microwave) {
        m_fitted.microwave = m_fi->isBoardPresent("MW");
    }
    return *m_fitted.microwave;
}

bool CalTestUtils::isRf()
{
    return !isMw();
}

int CalTestUtils::getFrequencyOption()
{
    if (!m_fitted.frequencyOption) {
        m_fitted.frequencyOption = optionLevel(*m_fi, {"K1E", "K1D", "K1C", "K1B", "K1A"});
    }
    return *m_fitted.frequencyOption;
}

int CalTestUtils::getBBGenOption()
{
    if (!m_fitted.generatorOption) {
        m_fitted.generatorOption = optionLevel(*m_fi, {"K2C", "K2B", "K2A"});
    }
    return *m_fitted.generatorOption;
}

bool CalTestUtils::optionPresent(const char* code)
{
    constexpr std::size_t kCodeLength = 3;
    constexpr std::size_t kWithSeparator = kCodeLength + 1;
    const auto options = askSource<2048>("diag:info:opt?");
    const std::size_t length = std::strlen(options.c_str());

    for (std::size_t at = 0; at + kWithSeparator <= length; at += kWithSeparator) {
        if (std::strncmp(options.c_str() + at, code, kCodeLength) == 0) {
            return true;
        }
    }
    return false;
}

bool CalTestUtils::isUnleveled()
{
    constexpr uint32_t kRfLeveled = 0x02;
    constexpr uint32_t kMwUnleveledFirst = 0x20;
    constexpr uint32_t kMwUnleveledSecond = 0x40;
    if (isRf()) {
        return (m_fi->readLatch(rf::INT_CONDITION) & kRfLeveled) == 0;
    }
    return (m_fi->readLatch(mw::INT_CONDITION) & kMwUnleveledFirst) != 0 ||
           (m_fi->readLatch(mw::INT_CONDITION) & kMwUnleveledSecond) != 0;
}

bool CalTestUtils::isFirmwareLetterT()
{
    return FirmwareRevision::read(*m_fi).letter == 'T';
}

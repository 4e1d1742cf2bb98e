#include "framework/utils/CalTestUtils.h"

#include <string_view>

namespace {

constexpr std::array kValueTexts{"OFF", "ON", "LOW", "MEDIUM", "HIGH", "A", "B"};

} // namespace

DiagnosticFlagsEnum CalTestUtils::getFlagEnum(const char* name)
{
    if (!isValidFlag(name)) {
        return OFF;
    }
    HostText<20> value{"OFF"};
    m_fi->getFlag(name, value.data(), 20);

    if (value == "OFF" && std::string_view{name} == flag::LfSensorChannel) {
        return A;
    }
    if (value == "OFF" && std::string_view{name} == flag::HfSensorChannel) {
        return B;
    }
    return stringToFlagEnum(value.c_str());
}

bool CalTestUtils::setFlagEnum(const char* name, DiagnosticFlagsEnum value)
{
    FlagText text;
    return isValidFlag(name) && flagEnumToString(value, text) && m_fi->setFlag(name, text.c_str());
}

bool CalTestUtils::flagEnumToString(DiagnosticFlagsEnum value, FlagText& text)
{
    if (value < OFF || value > B) {
        return false;
    }
    text = FlagText::copyOf(kValueTexts[value]);
    return true;
}

DiagnosticFlagsEnum CalTestUtils::stringToFlagEnum(const char* text)
{
    for (int value = OFF; value <= B; ++value) {
        if (std::strcmp(text, kValueTexts[value]) == 0) {
            return static_cast<DiagnosticFlagsEnum>(value);
        }
    }
    return OFF;
}

bool CalTestUtils::isValidFlag(const char* name)
{
    for (int i = 0; i < m_numFlags; ++i) {
        if (std::strcmp(name, getFlagNames(i)) == 0) {
            return true;
        }
    }
    return false;
}

const char* CalTestUtils::getFlagNames(int index)
{
    return index >= 0 && index < m_numFlags ? m_flagNames[index] : nullptr;
}

int CalTestUtils::getNumFlags()
{
    return m_numFlags;
}

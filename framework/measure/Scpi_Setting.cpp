#include "framework/measure/Scpi_Setting.h"

#include "framework/utils/CalTestUtils.h"

Scpi_Setting::Scpi_Setting(FirmwareInterface* fi, const char* commandHead, const char* queryText, double value,
                           double lower, double upper, double resolution, ScpiTerminatorTypeEnum terminator)
    : Setting{fi, commandHead, value, lower, upper, resolution},
      m_terminator{terminator},
      m_query{Query::copyOf(queryText)}
{}

void Scpi_Setting::applySetting(double value)
{
    if (!isApplicable(value)) {
        return;
    }
    constexpr std::array kUnits{"", " HZ", " DBM", " DB", " PS"};
    const double applied = quantised(value);
    const ScpiTerminatorTypeEnum terminator = getScpiTerminatorType();
    if (terminator >= TERM_NONE && terminator <= TERM_PS) {
        writeSource("%s %f%s", getSettingName(), applied, kUnits[terminator]);
    } else {
        logError("Scpi_Setting::applySetting", "Scpi terminator type could not be set: Invalid setting value.");
        CalTestUtils::writeScpiSource("");
    }
    setSetting(applied);
}

double Scpi_Setting::readSetting()
{
    if (m_query.empty()) {
        return 0.0;
    }
    return adopt(query<100>(*m_fi, m_query.c_str()).number().value_or(0.0));
}

#pragma once

#include "framework/measure/Setting.h"

/// The unit that follows the value in a command.
enum ScpiTerminatorTypeEnum : int { TERM_NONE, TERM_HZ, TERM_DBM, TERM_DB, TERM_PS };

/// A value that is set through the instrument's own command parser. Its name is the head of the command.
class Scpi_Setting : public Setting {
public:
    /// With an empty `queryText`, readSetting() gives 0 and keeps the stored value.
    Scpi_Setting(FirmwareInterface* fi, const char* commandHead, const char* queryText, double value, double lower,
                 double upper, double resolution, ScpiTerminatorTypeEnum terminator);

    void applySetting(double value) override;
    double readSetting() override;

    virtual ScpiTerminatorTypeEnum getScpiTerminatorType() const { return m_terminator; }
    virtual void setScpiTerminatorType(ScpiTerminatorTypeEnum terminator) { m_terminator = terminator; }

private:
    using Query = Text<80>;

    ScpiTerminatorTypeEnum m_terminator;
    Query m_query;
};

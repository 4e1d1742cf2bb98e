#include "framework/measure/Scpi_Meas.h"

#include "framework/utils/CalTestUtils.h"

Scpi_Meas::Scpi_Meas(FirmwareInterface* fi, const char* queryText, double value, int delayMsec)
    : Meas{fi, queryText, value, delayMsec, 1}
{}

double Scpi_Meas::makeMeas()
{
    const bool asked = CalTestUtils::writeScpiSource(getMeasName());
    m_fi->delayMsec(getMeasDelayMsec());
    return keep(readReply<180>(*m_fi, asked).integer().value_or(0));
}

#include "framework/measure/Abus_Meas.h"

Abus_Meas::Abus_Meas(FirmwareInterface* fi, const char* name, double value, int delayMsec, Averages averages,
                     PeriodUsec period)
    : Meas{fi, name, value, delayMsec, static_cast<int>(averages)}, m_periodUsec{static_cast<int>(period)}
{}

double Abus_Meas::makeMeas()
{
    m_fi->delayMsec(getMeasDelayMsec());
    return keep(readPoint(*m_fi, getMeasName(), {Averages{getMeasNumAverages()}, PeriodUsec{getMeasPeriodUsec()}}));
}

/*
 * Stores readings through the virtual setMeas(), so an override of it sees each one kept.
 */
#include "framework/measure/Meas.h"

Meas::Meas(FirmwareInterface* fi, const char* name, double value, int delayMsec, int numAverages)
    : m_fi{fi}, m_name{Name::copyOf(name)}, m_value{value}, m_delayMsec{delayMsec}, m_numAverages{numAverages}
{}

double Meas::keep(double reading)
{
    setMeas(reading);
    return reading;
}

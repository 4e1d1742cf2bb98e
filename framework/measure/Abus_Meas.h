#pragma once

#include "framework/measure/Meas.h"
#include "framework/support/Hardware.h"

/// The voltage of the analog test point that the measurement is named after, read after the delay.
class Abus_Meas : public Meas {
public:
    Abus_Meas(FirmwareInterface* fi, const char* name, double value, int delayMsec, Averages averages,
              PeriodUsec period);

    double makeMeas() override;

    /// The host looks after the converter, so these two have nothing to do.
    virtual void calAbus() {}
    virtual void zeroAbus() {}

    virtual int getMeasPeriodUsec() const { return m_periodUsec; }
    virtual void setMeasPeriodUsec(int periodUsec) { m_periodUsec = periodUsec; }

private:
    int m_periodUsec;
};

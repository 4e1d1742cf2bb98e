#pragma once

#include "framework/host/FirmwareInterface.h"
#include "framework/support/Text.h"

/// One named reading, with its settling delay and its number of averages. The base class always reads 0.
class Meas {
public:
    Meas(FirmwareInterface* fi, const char* name, double value, int delayMsec, int numAverages);
    virtual ~Meas() = default;

    virtual int setupMeas() { return 0; }
    /// Takes a fresh reading and stores it.
    virtual double makeMeas() { return keep(0.0); }

    virtual const char* getMeasName() const { return m_name.c_str(); }
    virtual double getMeas() const { return m_value; }
    virtual int getMeasDelayMsec() const { return m_delayMsec; }
    virtual int getMeasNumAverages() const { return m_numAverages; }

    virtual void setMeasName(const char* name) { m_name = Name::copyOf(name); }
    virtual void setMeas(double value) { m_value = value; }
    virtual void setMeasDelayMsec(int delayMsec) { m_delayMsec = delayMsec; }
    virtual void setMeasNumAverages(int numAverages) { m_numAverages = numAverages; }

protected:
    /// Stores a reading and returns it.
    double keep(double reading);

    FirmwareInterface* m_fi;

private:
    using Name = Text<60>;

    Name m_name;
    double m_value;
    int m_delayMsec;
    int m_numAverages;
};

#pragma once

#include "framework/measure/Meas.h"

/// mN is the reading with the IQ test circle at point N.
enum MeasTypeDeltaEnum : int {
    I_OFFSET_DELTA, ///< m0 - m4
    Q_OFFSET_DELTA, ///< m2 - m6
    GAIN_IMB_DELTA, ///< (m2 + m6) - (m0 + m4)
    QUAD_IMB_DELTA, ///< (m1 + m5) - (m3 + m7)
    I_OFFSET_SUM,   ///< m0 + m4
    Q_OFFSET_SUM,   ///< m2 + m6
};

/// A walk round the IQ test circle as one reading, so that a search can null an offset or an imbalance.
/// The delay is the inner measurement's. The averaging count is only a copy: setting it does not reach the inner one.
class IqDelta_Meas : public Meas {
public:
    /// `inner` is borrowed. The limits are those of each single reading; `scaleFactor` is the circle's radius.
    IqDelta_Meas(FirmwareInterface* fi, const char* name, Meas* inner, MeasTypeDeltaEnum type, double value,
                 double minLimit, double maxLimit, double scaleFactor);

    double makeMeas() override { return keep(walkCircle()); }
    int getMeasDelayMsec() const override { return m_inner->getMeasDelayMsec(); }
    void setMeasDelayMsec(int delayMsec) override { m_inner->setMeasDelayMsec(delayMsec); }

    virtual MeasTypeDeltaEnum getMeasType() const { return m_type; }
    virtual double getMeasMinLimit() const { return m_minLimit; }
    virtual double getMeasMaxLimit() const { return m_maxLimit; }
    virtual double getScaleFactor() const { return m_scaleFactor; }

    virtual void setMeasType(MeasTypeDeltaEnum type) { m_type = type; }
    virtual void setMeasMinLimit(double minLimit) { m_minLimit = minLimit; }
    virtual void setMeasMaxLimit(double maxLimit) { m_maxLimit = maxLimit; }
    virtual void setScaleFactor(double scaleFactor) { m_scaleFactor = scaleFactor; }

private:
    double walkCircle();

    Meas* m_inner;
    MeasTypeDeltaEnum m_type;
    double m_minLimit;
    double m_maxLimit;
    double m_scaleFactor;
};

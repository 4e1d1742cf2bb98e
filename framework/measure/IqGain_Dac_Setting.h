#pragma once

#include "framework/measure/Dac_Setting.h"

/// The gain imbalance g between I and Q, set as maxRange x (1 + g) and maxRange x (1 - g) on the two gain DACs.
class IqGain_Dac_Setting : public Dac_Setting {
public:
    IqGain_Dac_Setting(FirmwareInterface* fi, const char* name, double value, double lower, double upper,
                       double resolution, int maxRange);

    void applySetting(double value) override;

    virtual int getIqGainDacMaxRange() const { return m_maxRange; }
    virtual void setIqGainDacMaxRange(int maxRange) { m_maxRange = maxRange; }

private:
    int m_maxRange;
};

#pragma once

#include "calibration/skew/CalIqSkewRf.h"

/// 305: the skew calibration for a test station. It checks the connections, but never prompts for them.
class CalIqSkewRfAuto : public CalIqSkewRf {
public:
    explicit CalIqSkewRfAuto(FirmwareInterface* fi) : CalIqSkewRf{fi}
    {
        setName("IQ Skew RF AUTO Calibration");
        setNumber(kAutomaticNumber);
    }
};

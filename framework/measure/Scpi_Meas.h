#pragma once

#include "framework/measure/Meas.h"

/// The whole number with which the instrument's own parser answers a query; 0 when it gives none.
class Scpi_Meas : public Meas {
public:
    Scpi_Meas(FirmwareInterface* fi, const char* queryText, double value, int delayMsec);

    double makeMeas() override;
};

#pragma once

#include "calibration/iq/CalIq.h"

/// 301 for RF boards above hardware id 4.
class CalIqRev2 : public CalIq {
public:
    explicit CalIqRev2(FirmwareInterface* fi);
};

/*
 * Passes CalTestType the number 200, a title and the routines CalCreator builds.
 */
#pragma once

#include "calibration/CalCreator.h"

class TorkAdjustments : public CalTestType {
public:
    explicit TorkAdjustments(FirmwareInterface* fi)
        : CalTestType{200, "Main Board Adjustments", CalCreator::CreateTorkRoutines(fi)}
    {}
};

/*
 * Passes CalTestType the number 100, a title and the routines CalCreator builds.
 */
#pragma once

#include "calibration/CalCreator.h"

class SystemAdjustments : public CalTestType {
public:
    explicit SystemAdjustments(FirmwareInterface* fi)
        : CalTestType{100, "System Adjustments", CalCreator::CreateSystemRoutines(fi)}
    {}
};

/*
 * Passes CalTestType the number 300, a title and the routines CalCreator builds.
 */
#pragma once

#include "calibration/CalCreator.h"

class OxbellineAdjustments : public CalTestType {
public:
    explicit OxbellineAdjustments(FirmwareInterface* fi)
        : CalTestType{300, "Digital Board Adjustments", CalCreator::CreateOxbellineRoutines(fi)}
    {}
};

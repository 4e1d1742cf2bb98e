/*
 * Gives CalTestType the number 700, a title and the diagnostic routines that CalCreator builds.
 */
#pragma once

#include "calibration/CalCreator.h"

class OxbellineDiagnosticAdjustments : public CalTestType {
public:
    explicit OxbellineDiagnosticAdjustments(FirmwareInterface* fi)
        : CalTestType{700, "Digital Board Diagnostic Adjustments", CalCreator::CreateOxbellineDiagnosticRoutines(fi)}
    {}
};

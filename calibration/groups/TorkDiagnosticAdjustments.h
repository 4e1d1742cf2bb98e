/*
 * Gives CalTestType the number 600, a title and the diagnostic routines CalCreator builds.
 */
#pragma once

#include "calibration/CalCreator.h"

class TorkDiagnosticAdjustments : public CalTestType {
public:
    explicit TorkDiagnosticAdjustments(FirmwareInterface* fi)
        : CalTestType{600, "Main Board Diagnostic Adjustments", CalCreator::CreateTorkDiagnosticRoutines(fi)}
    {}
};

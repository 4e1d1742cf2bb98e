/*
 * Gives the diagnostic routines from TestCreator their group number, 9000, and title.
 */
#pragma once

#include "selftest/TestCreator.h"

class DiagnosticSelfTests : public CalTestType {
public:
    explicit DiagnosticSelfTests(FirmwareInterface* fi)
        : CalTestType{9000, "Diagnostic Self Tests", TestCreator::CreateDiagnosticSTRoutines(fi)}
    {}
};

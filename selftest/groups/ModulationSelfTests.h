/*
 * Builds the modulation routines during construction and hands them to CalTestType as group 500.
 */
#pragma once

#include "selftest/TestCreator.h"

class ModulationSelfTests : public CalTestType {
public:
    explicit ModulationSelfTests(FirmwareInterface* fi)
        : CalTestType{500, "Modulation Self Tests", TestCreator::CreateModulationSTRoutines(fi)}
    {}
};

/*
 * Collects the digital board's routines as group 100; their own ids start at 101.
 */
#pragma once

#include "selftest/TestCreator.h"

class DigitalSelfTests : public CalTestType {
public:
    explicit DigitalSelfTests(FirmwareInterface* fi)
        : CalTestType{100, "Digital Self Tests", TestCreator::CreateDigitalSTRoutines(fi)}
    {}
};

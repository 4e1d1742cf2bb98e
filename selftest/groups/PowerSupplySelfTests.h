/*
 * Supplies CalTestType with number 1000, a title and the power supply routines.
 */
#pragma once

#include "selftest/TestCreator.h"

class PowerSupplySelfTests : public CalTestType {
public:
    explicit PowerSupplySelfTests(FirmwareInterface* fi)
        : CalTestType{1000, "Power Supply Self Tests", TestCreator::CreatePowerSupplySTRoutines(fi)}
    {}
};

/*
 * Registers the microwave ALC routines as group 1100, adding no behaviour to CalTestType.
 */
#pragma once

#include "selftest/TestCreator.h"

class MwAlcSelfTests : public CalTestType {
public:
    explicit MwAlcSelfTests(FirmwareInterface* fi)
        : CalTestType{1100, "MW ALC Self Tests", TestCreator::CreateMwAlcSTRoutines(fi)}
    {}
};

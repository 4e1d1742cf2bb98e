/*
 * Passes the microwave modulation filter routines to the base class as group 1300.
 */
#pragma once

#include "selftest/TestCreator.h"

class MwModFltrSelfTests : public CalTestType {
public:
    explicit MwModFltrSelfTests(FirmwareInterface* fi)
        : CalTestType{1300, "MW Mod Filter Self Tests", TestCreator::CreateMwModFltrSTRoutines(fi)}
    {}
};

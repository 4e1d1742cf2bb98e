/*
 * Makes group 1200 out of the microwave multiplier routines that TestCreator supplies.
 */
#pragma once

#include "selftest/TestCreator.h"

class MwMultSelfTests : public CalTestType {
public:
    explicit MwMultSelfTests(FirmwareInterface* fi)
        : CalTestType{1200, "MW Multiplier Self Tests", TestCreator::CreateMwMultSTRoutines(fi)}
    {}
};

/*
 * Holds the routines for the 40 GHz doubler under group number 1400.
 */
#pragma once

#include "selftest/TestCreator.h"

class MwDblrSelfTests : public CalTestType {
public:
    explicit MwDblrSelfTests(FirmwareInterface* fi)
        : CalTestType{1400, "MW 40GHz Doubler Self Tests", TestCreator::CreateMwDblrSTRoutines(fi)}
    {}
};

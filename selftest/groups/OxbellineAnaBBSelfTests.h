/*
 * Groups the baseband board's analog routines under 800; Internal IQ Offset has id 801.
 */
#pragma once

#include "selftest/TestCreator.h"

class OxbellineAnaBBSelfTests : public CalTestType {
public:
    explicit OxbellineAnaBBSelfTests(FirmwareInterface* fi)
        : CalTestType{800, "BB Analog Baseband Self Tests", TestCreator::CreateOxbellineAnaBBSTRoutines(fi)}
    {}
};

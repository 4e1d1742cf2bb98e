/*
 * Ties the output routines to group number 400 and their title.
 */
#pragma once

#include "selftest/TestCreator.h"

class OutputSelfTests : public CalTestType {
public:
    explicit OutputSelfTests(FirmwareInterface* fi)
        : CalTestType{400, "Output Self Tests", TestCreator::CreateOutputSTRoutines(fi)}
    {}
};

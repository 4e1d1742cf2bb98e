/*
 * Groups the baseband board's digital routines under 700, with ids such as 703.
 */
#pragma once

#include "selftest/TestCreator.h"

class OxbellineDigSelfTests : public CalTestType {
public:
    explicit OxbellineDigSelfTests(FirmwareInterface* fi)
        : CalTestType{700, "BB Digital Self Tests", TestCreator::CreateOxbellineDigSTRoutines(fi)}
    {}
};

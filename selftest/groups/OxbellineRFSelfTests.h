/*
 * Groups the baseband board's RF routines under 900, with ids such as 901.
 */
#pragma once

#include "selftest/TestCreator.h"

class OxbellineRFSelfTests : public CalTestType {
public:
    explicit OxbellineRFSelfTests(FirmwareInterface* fi)
        : CalTestType{900, "BB RF Self Tests", TestCreator::CreateOxbellineRFSTRoutines(fi)}
    {}
};

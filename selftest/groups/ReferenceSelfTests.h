/*
 * Creates the reference routines along with the group, which has number 200.
 */
#pragma once

#include "selftest/TestCreator.h"

class ReferenceSelfTests : public CalTestType {
public:
    explicit ReferenceSelfTests(FirmwareInterface* fi)
        : CalTestType{200, "Reference Self Tests", TestCreator::CreateReferenceSTRoutines(fi)}
    {}
};

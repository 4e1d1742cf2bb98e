/*
 * Binds number 600 and a title to the attenuator routines that TestCreator builds.
 */
#pragma once

#include "selftest/TestCreator.h"

class AttenuatorSelfTests : public CalTestType {
public:
    explicit AttenuatorSelfTests(FirmwareInterface* fi)
        : CalTestType{600, "Attenuator Self Tests", TestCreator::CreateAttenuatorSTRoutines(fi)}
    {}
};

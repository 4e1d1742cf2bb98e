#pragma once

#include "calibration/CalCreator.h"
#include "framework/registry/VorlundCalTest.h"
#include "framework/utils/CalTestUtils.h"

class VorlundAdjustments : public VorlundCalTest {
public:
    explicit VorlundAdjustments(FirmwareInterface* fi)
    {
        CalTestUtils::setFirmwareInterface(fi); // first: the creator asks what is fitted through it
        setCalTestTypes(CalCreator::CreateAdjustmentTypes(fi));
    }
};

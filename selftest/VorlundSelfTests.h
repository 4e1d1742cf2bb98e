#pragma once

#include "framework/registry/VorlundCalTest.h"
#include "framework/utils/CalTestUtils.h"
#include "selftest/TestCreator.h"

class VorlundSelfTests : public VorlundCalTest {
public:
    explicit VorlundSelfTests(FirmwareInterface* fi)
    {
        CalTestUtils::setFirmwareInterface(fi); // first: the creator asks what is fitted through it
        setCalTestTypes(TestCreator::CreateSelfTestTypes(fi));
    }
};

/*
 * Binds the self-test set to a constant identity, and passes that identity with the host pointer
 * to the registry base.
 */
#pragma once

#include "framework/registry/RegistryModule.h"
#include "selftest/VorlundSelfTests.h"

class SelfTestModule : public RegistryModule<VorlundSelfTests> {
public:
    static constexpr ModuleIdentity kIdentity{
        .name = "Test", .description = "Self-Test operations for Vorlund", .version = 1.8612113};

    explicit SelfTestModule(FirmwareInterface* fi) : RegistryModule{fi, kIdentity} {}
};

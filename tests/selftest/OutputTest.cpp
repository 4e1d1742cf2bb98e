#include "tests/support/SelfTestChecks.h"

TEST(Output, PassesOnEveryHealthyInstrument)
{
    for (const char* name : kAllProfiles) {
        expectHealthy(profile(name), 400, 499);
    }
}

/*
 * Runs routine 699 four times on one scripted host, first to a pass and then against an answer of
 * 4, a store that fails and an array that is too long.
 */
#include "framework/registry/YourCalOrTest.h"

#include "tests/support/ScriptedHost.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

TEST(YourCalOrTest, WalksTheChainAndPassesOnlyWhenStoredAndConfirmed)
{
    ScriptedHost host;
    host.arrays = {{"RF CHAIN INDEX", {1, 2, 3, 4}}, {"GAIN ADJUST 1", {}}};
    YourCalOrTest routine{host.fi()};
    EXPECT_EQ(routine.run(), 1);
    // Four chain elements make steps of 25, and the arrays are stored before the verdict is given.
    EXPECT_THAT(host.calls.only({"operation", "setProgress", "storeCalArrays"}),
                ElementsAre("operationStarted(699)", "setProgress(0)", "setProgress(25)", "setProgress(50)",
                            "setProgress(75)", "storeCalArrays()", "operationFinished(0)"));
    EXPECT_EQ(host.report, "Test Status for Your Calibration:: PASS");

    host.answers = {4};
    routine.run();
    host.storeWorks = false;
    routine.run();
    // Storing works again, so that the last failure comes from the 301 elements.
    host.storeWorks = true;
    host.arrays["RF CHAIN INDEX"].resize(301);
    routine.run();
    EXPECT_THAT(host.verdicts, ElementsAre(OPERATION_PASSED, OPERATION_FAILED, OPERATION_FAILED, OPERATION_FAILED));
    // Arrays have to be closed on the failing paths too.
    EXPECT_TRUE(host.openArrays.empty());
    EXPECT_THAT(host.log, testing::HasSubstr("Too many elements reading calibration array: RF CHAIN INDEX\n"));
}

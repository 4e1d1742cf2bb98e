/*
 * Checks how connection instructions are collected and shown to the operator. Paths are registered
 * first, then a prompt lists them, and a confirmed list is not shown again until a new path is
 * connected or the prompt is forced. Most tests go through the static helpers; one uses a table of
 * its own.
 */
#include "framework/remote/ConnectionState.h"

#include "framework/registry/VorlundCalTest.h"
#include "framework/utils/CalTestUtils.h"
#include "tests/support/ScriptedHost.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;
using Utils = CalTestUtils;

TEST(HookUp, AsksUntilConfirmedAndAgainOnlyAfterAChange)
{
    ScriptedHost host;
    Utils::connect(PATH_RF_OUT_TO_HF_SENSOR);
    Utils::connect(PATH_SOURCE_TO_LAN);
    // The answers are button numbers: 2 is Abort and leaves the list unconfirmed, so the second
    // call asks again.
    host.answers = {2, 1};
    EXPECT_FALSE(Utils::prompt(false));
    EXPECT_TRUE(Utils::prompt(false));
    ASSERT_EQ(host.prompts.size(), 2U);
    EXPECT_THAT(host.prompts[1].buttons, ElementsAre("OK", "Abort", "", "", ""));

    // Connecting paths that are already in place is no change, so the confirmation stands.
    Utils::connect(PATH_RF_OUT_TO_HF_SENSOR);
    Utils::connect(PATH_SOURCE_TO_LAN);
    EXPECT_TRUE(Utils::prompt(false));
    EXPECT_EQ(host.prompts.size(), 2U);

    // Takes the place of the other RF Out path, and the whole list is shown again, not just the
    // new line.
    Utils::connect(PATH_RF_OUT_TO_LF_SENSOR);
    Utils::prompt(false);
    EXPECT_EQ(host.prompts.back().message, "Connection Instructions: \n"
                                           "\n1) Connect the ZRV RF Out to the Low Freq Power Sensor.\n"
                                           "\n2) Connect the ZRV to LAN.\n");

    EXPECT_TRUE(Utils::disconnect(PATH_RF_OUT_TO_LF_SENSOR));
    // Reports whether the path was connected. Removing one gives the operator nothing to do, so an
    // unforced prompt stays silent.
    EXPECT_FALSE(Utils::disconnect(PATH_RF_OUT_TO_LF_SENSOR));
    Utils::prompt(false);
    EXPECT_EQ(host.prompts.size(), 3U);
    Utils::prompt(true);
    EXPECT_EQ(host.prompts.back().message, "Connection Instructions: \n\n1) Connect the ZRV to LAN.\n");
}

TEST(HookUp, OnlyAnExclusivePathReplacesAnotherOfItsGroup)
{
    ScriptedHost host;
    ConnectionState table;
    table.connect(PATH_OVEN_OUT_TO_REF_IN);
    // This path drives out the oven path, but reconnecting the oven path afterwards leaves this
    // one in place, so the order of the two calls matters.
    table.connect(PATH_SA_TO_LAN);
    table.prompt(false);
    EXPECT_THAT(host.prompts.back().message, Not(HasSubstr("Oven")));

    table.connect(PATH_OVEN_OUT_TO_REF_IN);
    table.prompt(false);
    EXPECT_THAT(host.prompts.back().message, HasSubstr("(or GPIB).\n\n2) Connect the ZRV 10 MHz Oven Out"));
}

TEST(HookUp, PagesByFoursUnlessTheLastPageWouldBeEmpty)
{
    ScriptedHost host;
    for (const auto path : {PATH_RF_OUT_TO_SA, PATH_SA_REF_OUT_TO_REF_IN, PATH_SOURCE_TO_LAN, PATH_SA_TO_LAN}) {
        Utils::connect(path);
    }
    Utils::prompt(false);
    EXPECT_EQ(host.prompts.size(), 1U);

    // The fifth path splits the list into two pages, making 1 + 2 = 3 prompts in all.
    Utils::connect(PATH_HOUSE_REF_TO_SA_REF_IN);
    Utils::prompt(false);
    ASSERT_EQ(host.prompts.size(), 3U);
    EXPECT_EQ(host.prompts[1].message, host.prompts[0].message);
    EXPECT_THAT(host.prompts[1].buttons, ElementsAre("More", "", "", "", ""));
    EXPECT_THAT(host.prompts[2].message, StartsWith("\n5) Connect the SA Reference In"));
}

TEST(HookUp, IsForgottenWithTheRegistry)
{
    ScriptedHost host;
    {
        // The inner scope destroys the registry before the prompt, which must then list nothing.
        struct Registry : VorlundCalTest {
        } registry;
        Utils::connect(PATH_SOURCE_TO_LAN);
    }
    Utils::prompt(true);
    EXPECT_EQ(host.prompts.back().message, "Connection Instructions: \n");
}

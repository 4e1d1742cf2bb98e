/*
 * Checks that the simulated firmware reports wrong use by a self-test, keeps log files inside
 * their folder, and moves and stores calibration arrays without losing values. Misuse is collected
 * as complaints in the result of a run, while a log or a store that fails returns false.
 */
#include "tests/support/Rig.h"
#include "tests/support/Sandbox.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::HasSubstr;

TEST(Firmware, ASlipOfThePenIsNamedAndFailsTheRun)
{
    Rig rig;
    sim::Firmware& host = rig.firmware;
    rig.backplane.arrays.define("RF: SOME ARRAY", {1.0});
    int handle = 0;
    double value = 0.0;

    // Pairs the text that the complaint must contain with the call that causes it. The array left
    // open is a legal call in itself and is only wrong once the run ends.
    const std::pair<const char*, std::function<void()>> slips[] = {
        {"RF: NO_LATCH", [&] { host.setLatch("RF: NO_LATCH", 1); }},
        {"RF: NO_LATCH", [&] { host.readLatch("RF: NO_LATCH"); }},
        {"RF: NO_POINT", [&] { host.readAbusPoint("RF: NO_POINT", 1, 20); }},
        {"NO:SUCH", [&] { host.sendScpi("NO:SUCH 1", -1); }},
        {"RF: NO ARRAY", [&] { host.openCalArray("RF: NO ARRAY", &handle); }},
        {"handle 77", [&] { host.readCalArrayValue(77, 0, &value); }},
        {"'RF: SOME ARRAY' was left open", [&] { host.openCalArray("RF: SOME ARRAY", &handle); }},
        {"record 99", [&] { host.getTestLimits(101, 99, &value, &value); }},
    };
    for (const auto& slip : slips) {
        const sim::RunResult result = host.run([&] {
            slip.second();
            // The routine claims to have passed, so the failed outcome can only come from the
            // complaint.
            host.operationFinished(OPERATION_PASSED);
            return 1;
        });
        EXPECT_THAT(result.complaints, ElementsAre(HasSubstr(slip.first)));
        EXPECT_EQ(result.outcome(), OPERATION_FAILED);
    }
}

TEST(Firmware, ALogNameCannotLeaveTheFolder)
{
    const Sandbox sandbox;
    Rig rig;
    rig.firmware.keepLogsIn(sandbox.path("out"));
    // Both names, one climbing out of the folder and one absolute, lead to the same file, so a
    // single check afterwards covers them.
    for (const std::string& name : {std::string{"../escaped"}, sandbox.path("escaped").string()}) {
        EXPECT_FALSE(rig.firmware.openLogfile(name.c_str(), LOGFILE_NEW));
    }
    EXPECT_FALSE(std::filesystem::exists(sandbox.path("escaped")));
}

TEST(CalArrayStore, MovesArraysBetweenItsThreeCopies)
{
    sim::CalArrayStore arrays;
    const std::vector<double>& inEffect = arrays.define("A", {1.0});
    arrays.ram()["A"] = {2.0};
    EXPECT_THAT(inEffect, ElementsAre(1.0));
    // The edit takes effect before load brings the stored 1.0 back to the RAM copy; the other way
    // round, 2.0 would be lost.
    arrays.refresh();
    arrays.load();
    EXPECT_THAT(inEffect, ElementsAre(2.0));
    EXPECT_THAT(arrays.ram()["A"], ElementsAre(1.0));
}

TEST(CalArrayStore, TheFileKeepsEveryDigitAndSurvivesAStoreThatFails)
{
    const Sandbox sandbox;
    // Acts as a power-up: the default 1.0 is defined first, and a file that already exists then
    // replaces it.
    const auto switchOn = [&] {
        sim::CalArrayStore arrays;
        arrays.define("RF: A B", {1.0});
        arrays.attachFile(sandbox.path("nvram"));
        return arrays;
    };
    sim::CalArrayStore arrays = switchOn();
    // One third needs all the digits of a double, and -1e-300 tests the sign and a large exponent.
    arrays.ram()["RF: A B"] = {1.0 / 3.0, -1e-300};
    EXPECT_TRUE(arrays.store());

    std::filesystem::create_directory(sandbox.path("nvram.new")); // where the draft would go
    arrays.ram()["RF: A B"] = {5.0};
    EXPECT_FALSE(arrays.store());
    EXPECT_THAT(arrays.stored().at("RF: A B"), ElementsAre(1.0 / 3.0, -1e-300));
    // A second power-up reads the file itself, which shows that the failed store left the earlier
    // one intact on disk and not just in memory.
    EXPECT_EQ(switchOn().stored(), arrays.stored());
}

/*
 * Checks how the self-test module picks its groups and tests from the host's flag, boards and
 * hardware id, and how it behaves as a loaded library. The first two tests call the TestCreator
 * factories directly with a ScriptedHost, so no library is loaded for them; the last two go
 * through a Rig and the module's entry points. Mapped libraries belong to the whole process, so in
 * the last test the order in which rigs and handles come and go matters.
 */
#include "selftest/TestCreator.h"
#include "selftest/groups/DiagnosticSelfTests.h"
#include "tests/support/Rig.h"
#include "tests/support/ScriptedHost.h"

#include <gmock/gmock.h>

#include <dlfcn.h>

using testing::Contains;
using testing::HasSubstr;
using testing::Not;

TEST(SelfTestModule, ChoosesItsGroupsByPretestAndBoards)
{
    // A recognised pretest outranks the boards: TORK with BB stops at 600. Any other text counts
    // as none, as the mixed-case "Oxbelline" shows, and then the boards decide. With both boards
    // present BB wins, so no group from 1100 up appears.
    const struct {
        const char* pretest;
        std::set<std::string> boards;
        std::vector<int> groups;
    } cases[] = {
        {"POWERSUPPLY", {"BB"}, {1000}},
        {"TORK", {"BB"}, {100, 200, 300, 400, 500, 600}},
        {"OXBELLINE", {}, {700, 800, 900}},
        {"MICROWAVE", {}, {1100, 1200, 1300, 1400}},
        {"Oxbelline", {}, {100, 200, 300, 400, 500, 600}},
        {"", {"MW"}, {100, 200, 300, 400, 500, 600, 1100, 1200, 1300, 1400}},
        {"OFF", {"BB", "MW"}, {100, 200, 300, 400, 500, 600, 700, 800, 900}},
    };
    for (const auto& [pretest, boards, expected] : cases) {
        ScriptedHost host;
        host.flags["Pretest"] = pretest;
        host.boards = boards;
        std::vector<int> groups;
        for (const auto& group : TestCreator::CreateSelfTestTypes(host.fi())) {
            // The vectors are compared element by element, so the order of creation is checked
            // too.
            groups.push_back(group->getGroupNumber());
        }
        EXPECT_EQ(groups, expected) << pretest;
    }

    const DiagnosticSelfTests unlisted{nullptr};
    EXPECT_EQ(unlisted.getGroupNumber(), 9000);
    EXPECT_EQ(unlisted.size(), 0);
}

TEST(SelfTestModule, ChoosesTheAttenuatorTestsByHardware)
{
    // Hardware ids "0" and "2" bring 603, while "3" and "-1" do not. An MW board leaves only 601,
    // even with id "2".
    const struct {
        const char* hardwareId;
        std::set<std::string> boards;
        std::vector<int> numbers;
    } cases[] = {
        {"0", {}, {601, 602, 603}}, {"2", {}, {601, 602, 603}}, {"3", {}, {601, 602}},
        {"-1", {}, {601, 602}},     {"2", {"MW"}, {601}},
    };
    for (const auto& [hardwareId, boards, expected] : cases) {
        ScriptedHost host;
        host.hardwareId = hardwareId;
        host.boards = boards;
        std::vector<int> numbers;
        for (const auto& routine : TestCreator::CreateAttenuatorSTRoutines(host.fi())) {
            numbers.push_back(routine->getCalTestNumber());
        }
        EXPECT_EQ(numbers, expected) << hardwareId;
    }
}

TEST(SelfTestModule, KeepsItsOwnIdentityBesideTheOtherModule)
{
    Rig rig;
    sim::Module& module = rig.selftests();
    // Comes before the checks so that both modules are present while this one answers.
    rig.adjustments();
    EXPECT_STREQ(module.callEntry<const char*>("Name"), "Self-Test operations for Vorlund");
    EXPECT_EQ(module.callEntry<double>("Version"), 1.8612113);
    EXPECT_EQ(module.object().getRecoverType(101), RECOVER_NONE);
    // An unused number gets a default name and a result of 0 instead of an error.
    EXPECT_STREQ(module.object().getName(199), "Default Test");
    EXPECT_EQ(module.object().perform(199), 0);

    EXPECT_TRUE(passed(rig.selftest(101)));
    EXPECT_THAT(rig.host.log, HasSubstr("LogTest0101.txt"));
    EXPECT_THAT(rig.host.log, HasSubstr("Module Version:     1.86121130"));
}

TEST(SelfTestModule, IsUnmappedOnceUnloadedAndStartsAfreshIfItIsNot)
{
    const std::filesystem::path file = buildFolder() / "selftest.so";
    // The temporary rig is destroyed at the end of this statement, before the mapping is looked
    // up.
    Rig{}.selftest(101);
    // RTLD_NOLOAD loads nothing and yields a handle only for a library that is still mapped, so
    // null means it has gone.
    EXPECT_EQ(dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);

    // This extra reference keeps the library and its static data mapped while both rigs below come
    // and go.
    const std::unique_ptr<void, int (*)(void*)> keptMapped{dlopen(file.c_str(), RTLD_NOW), dlclose};
    {
        Rig rig{"vector"};
        EXPECT_THAT(rig.selftests().numbers(), Contains(602));
        rig.selftests().callEntry<int>("Unload"); // and again when the rig goes
    }
    Rig rig{"microwave"};
    // 602 belongs to the vector instrument; finding it here would mean that the first rig's list
    // had survived.
    EXPECT_THAT(rig.selftests().numbers(), Not(Contains(602)));
}

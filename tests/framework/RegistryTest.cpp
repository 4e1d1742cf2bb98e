#include "framework/registry/VorlundCalTest.h"

#include <gmock/gmock.h>

namespace {

/// Gives its own number, so that a test sees which routine ran.
class Echo final : public Routine {
public:
    explicit Echo(int number) : Routine{nullptr, number, "Echo"} {}
    int run() override { return getCalTestNumber(); }
};

std::unique_ptr<CalTestType> group(int number, std::initializer_list<int> routineNumbers)
{
    RoutineList routines;
    for (const int routine : routineNumbers) {
        routines.push_back(std::make_unique<Echo>(routine));
    }
    return std::make_unique<CalTestType>(number, std::to_string(number).c_str(), std::move(routines));
}

} // namespace

TEST(Registry, ListsItsRoutinesInOrderAndRoutesANumberToItsGroup)
{
    GroupList groups;
    groups.push_back(group(100, {102, 101}));
    groups.push_back(group(400, {405}));
    groups.push_back(group(1200, {1201}));
    groups.push_back(group(1400, {}));
    VorlundCalTest registry;
    registry.setCalTestTypes(std::move(groups));

    std::vector<int> numbers;
    for (const CalTestParameters& routine : registry.getCalTestList()) {
        numbers.push_back(routine.getNumber());
        EXPECT_EQ(registry.perform(routine.getNumber()), routine.getNumber());
    }
    EXPECT_THAT(numbers, testing::ElementsAre(102, 101, 405, 1201));

    for (const auto& [number, groupName] : {std::pair{499, "400"}, {1401, "1400"}, {801, "400"}, {701, "100"}}) {
        EXPECT_STREQ(registry.getCalTestGroupName(number), groupName) << number;
        EXPECT_EQ(registry.perform(number), 0) << number;
    }
}

TEST(Registry, WhatIsNotSetHasItsDefault)
{
    const VorlundCalTest empty;
    EXPECT_STREQ(empty.getCalTestGroupName(101), "Unknown Group");
    EXPECT_EQ(empty.perform(101), 0);

    const CalTestType bare;
    EXPECT_EQ(bare.getGroupNumber(), -1);
    EXPECT_STREQ(bare.getCalParameters(0).getName(), "Default Test");

    Routine routine;
    routine.setNumber(7);
    routine.setName(std::string(50, 'x').c_str());
    routine.setQuick(true);
    routine.setRecover(RECOVER_NONE);
    EXPECT_EQ(routine.getCalTestNumber(), 7);
    EXPECT_EQ(routine.getCalTestParameters().getName(), std::string(39, 'x'));
    EXPECT_TRUE(routine.getCalTestParameters().getQuick());
    EXPECT_EQ(routine.getCalTestParameters().getRecover(), RECOVER_NONE);
    EXPECT_EQ(routine.run(), 0);
}

/*
 * Checks how the calibration module presents itself on different instruments: which adjustment
 * numbers it registers and in what order, and which names and group names it returns. Each
 * instrument profile gets its own Rig, and the questions go to the module that this Rig loads. No
 * adjustment is carried out apart from a call for a number the instrument does not have.
 */
#include "tests/support/Rig.h"

#include <vector>

TEST(CalibrationModule, RegistersTheAdjustmentsThatFitTheInstrumentInListOrder)
{
    // The vectors are compared element by element, so order counts: 107 comes before 103. The
    // analog instrument has 614 but none of the 300 or 700 numbers, and the microwave ones lack
    // 614 as well.
    const std::pair<const char*, std::vector<int>> instruments[] = {
        {"vector", {101, 102, 107, 103, 104, 105, 106, 110, 111, 301, 302, 303, 304, 305, 614, 703, 750}},
        {"vector-early", {101, 102, 107, 103, 104, 105, 106, 110, 111, 301, 302, 303, 304, 305, 614, 703, 750}},
        {"analog", {101, 102, 107, 103, 104, 105, 106, 110, 111, 614}},
        {"microwave", {101, 102, 107, 103, 104, 105, 106, 110, 111}},
        {"microwave-early", {101, 102, 107, 103, 104, 105, 106, 110, 111}},
    };
    for (const auto& [name, numbers] : instruments) {
        EXPECT_EQ(Rig{name}.adjustments().numbers(), numbers) << name;
    }
}

TEST(CalibrationModule, NamesEachAdjustment)
{
    const std::pair<int, const char*> names[] = {
        {101, "Installation Confidence Check For Power"},
        {102, "Flatness Calibration (Channel A Sensor)"},
        {103, "Channel A Sensor Zero"},
        {104, "Channel A Sensor Cal"},
        {105, "Channel B Sensor Zero"},
        {106, "Channel B Sensor Cal"},
        {107, "Flatness Calibration (Channel B Sensor)"},
        {110, "Power Accuracy Verify Ch A Sensor"},
        {111, "Power Accuracy Verify Ch B Sensor"},
        {301, "IQ Calibration"},
        {302, "IQ Calibration Factory Restore"},
        {303, "IQ Skew RF Calibration"},
        {304, "IQ Channel Correction Calibration"},
        {305, "IQ Skew RF AUTO Calibration"},
        {614, "ALC Mod Driver Calibration"},
        {703, "IQ Prelevel Calibration"},
        {750, "Oxbelline Calibration Setup"},
    };
    for (const char* instrument : {"vector", "vector-early"}) {
        Rig rig{instrument};
        for (const auto& [number, name] : names) {
            // Compares the characters, since the module's pointer differs from the one in the
            // table.
            EXPECT_STREQ(rig.adjustments().object().getName(number), name) << instrument;
        }
    }
}

TEST(CalibrationModule, NamesItselfAndRoutesNumbersToTheGroupsOfItsBoards)
{
    {
        // The inner block ends the life of this Rig before the microwave one below is built.
        Rig rig{"vector"};
        sim::Module& module = rig.adjustments();
        EXPECT_STREQ(module.callEntry<const char*>("Name"), "Calibration operations for Vorlund");
        EXPECT_EQ(module.callEntry<double>("Version"), 1.86121128);
        EXPECT_STREQ(module.object().getGroupName(111), "System Adjustments");
        // 201 is not in the list registered for this instrument, so a group name does not depend
        // on the adjustment being there.
        EXPECT_STREQ(module.object().getGroupName(201), "Main Board Adjustments");
        EXPECT_STREQ(module.object().getGroupName(301), "Digital Board Adjustments");
        EXPECT_STREQ(module.object().getGroupName(614), "Main Board Diagnostic Adjustments");
        EXPECT_STREQ(module.object().getGroupName(750), "Digital Board Diagnostic Adjustments");
    }
    Rig rig{"microwave"};
    CalTestModule& module = rig.adjustments().object();
    // The same number belongs to the digital board group on the vector instrument; here it falls
    // back to the system group.
    EXPECT_STREQ(module.getGroupName(301), "System Adjustments");
    EXPECT_STREQ(module.getName(614), "Default Test");
    // A number that is not registered gets a default entry, and performing it returns 0.
    EXPECT_EQ(module.perform(614), 0);
}

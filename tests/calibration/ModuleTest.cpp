#include "tests/support/Rig.h"

TEST(CalibrationModule, NamesItselfAndRoutesNumbersToTheGroupsOfItsBoards)
{
    {
        Rig rig{"vector"};
        sim::Module& module = rig.adjustments();
        EXPECT_STREQ(module.callEntry<const char*>("Name"), "Calibration operations for Vorlund");
        EXPECT_EQ(module.callEntry<double>("Version"), 1.86121128);
        EXPECT_STREQ(module.object().getGroupName(111), "System Adjustments");
        EXPECT_STREQ(module.object().getGroupName(201), "Main Board Adjustments");
        EXPECT_STREQ(module.object().getGroupName(301), "Digital Board Adjustments");
        EXPECT_STREQ(module.object().getGroupName(614), "Main Board Diagnostic Adjustments");
        EXPECT_STREQ(module.object().getGroupName(750), "Digital Board Diagnostic Adjustments");
    }
    Rig rig{"microwave"};
    CalTestModule& module = rig.adjustments().object();
    EXPECT_STREQ(module.getGroupName(301), "System Adjustments");
    EXPECT_STREQ(module.getName(614), "Default Test");
    EXPECT_EQ(module.perform(614), 0);
}

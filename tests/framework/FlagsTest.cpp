/*
 * Checks the diagnostic flags, which are converted between the host's texts and enum values, and
 * the module's identity strings. Flag access is filtered by name before the host is called, while
 * the identity is static state shared by all callers.
 */
#include "framework/utils/CalTestUtils.h"
#include "tests/support/ScriptedHost.h"

#include <gmock/gmock.h>

TEST(Flags, ReadTheHostsTextExactly)
{
    // A text that does not match exactly, such as "low", gives the flag's default. That is OFF for
    // most flags here, but A for the LF channel and B for the HF channel.
    const struct {
        const char* name;
        const char* text; ///< null when the host does not have the flag
        DiagnosticFlagsEnum expected;
    } cases[] = {
        {"StopOnFail", "ON", ON},
        {"StopOnFail", nullptr, OFF},
        {"LogfileEnable", "MEDIUM", MEDIUM},
        {"LogfileEnable", "low", OFF},
        {"LogfileEnable", "a text that fills the whole buffer", OFF},
        {"LF Sensor Channel", nullptr, A},
        {"LF Sensor Channel", "B", B},
        {"HF Sensor Channel", "OFF", B},
        {"HF Sensor Channel", "A", A},
        {"DebugCalIq", "ON", OFF},
    };
    for (const auto& [name, text, expected] : cases) {
        ScriptedHost host;
        if (text != nullptr) {
            host.flags[name] = text;
        }
        EXPECT_EQ(CalTestUtils::getFlagEnum(name), expected) << name;
    }
}

TEST(Flags, OnlyKnownNamesAndValuesReachTheHost)
{
    ScriptedHost host;
    EXPECT_FALSE(CalTestUtils::setFlagEnum("Pretest", ON));
    EXPECT_FALSE(CalTestUtils::setFlagEnum("StopOnFail", static_cast<DiagnosticFlagsEnum>(7)));
    CalTestUtils::getFlagEnum("Pretest");
    // Covers the read of an unknown name as well as the two refused writes.
    EXPECT_THAT(host.calls.all(), testing::IsEmpty());

    EXPECT_TRUE(CalTestUtils::setFlagEnum("StopOnFail", HIGH));
    EXPECT_EQ(host.flags["StopOnFail"], "HIGH");
    EXPECT_STREQ(CalTestUtils::getFlagNames(CalTestUtils::getNumFlags() - 1), "HF Sensor Channel");
    // An index past the last flag gives null, so callers can detect the end.
    EXPECT_EQ(CalTestUtils::getFlagNames(9), nullptr);
}

TEST(Identity, IsCutToItsFieldsAndClearedByTheConstructor)
{
    ScriptedHost host;
    // Longer than all three fields, which keep 39, 59 and 19 characters.
    const std::string tooLong(100, 'x');
    CalTestUtils::setModuleName(tooLong.c_str());
    CalTestUtils::setModuleDesc(tooLong.c_str());
    CalTestUtils::setModuleVersion(tooLong.c_str());
    EXPECT_EQ(CalTestUtils::getModuleName(), tooLong.substr(0, 39));
    EXPECT_EQ(CalTestUtils::getModuleVersion(), tooLong.substr(0, 19));

    // Constructing an object clears the static name and version but leaves the description.
    const CalTestUtils constructed;
    EXPECT_STREQ(CalTestUtils::getModuleName(), "");
    EXPECT_STREQ(CalTestUtils::getModuleVersion(), "");
    EXPECT_EQ(CalTestUtils::getModuleDesc(), tooLong.substr(0, 59));
}

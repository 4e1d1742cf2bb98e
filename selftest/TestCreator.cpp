/*
 * Builds the list of test groups for one load. The text of a host flag selects one table of
 * factory functions, or else the fitted hardware selects one or two. The factories are called in
 * table order, so the tables settle both the content and the order of the list. A factory hands
 * over a newly made group, and its ownership moves into the list that the caller receives.
 */
#include "selftest/TestCreator.h"

#include "framework/utils/CalTestUtils.h"
#include "selftest/groups/AttenuatorSelfTests.h"
#include "selftest/groups/DigitalSelfTests.h"
#include "selftest/groups/ModulationSelfTests.h"
#include "selftest/groups/MwAlcSelfTests.h"
#include "selftest/groups/MwDblrSelfTests.h"
#include "selftest/groups/MwModFltrSelfTests.h"
#include "selftest/groups/MwMultSelfTests.h"
#include "selftest/groups/OutputSelfTests.h"
#include "selftest/groups/OxbellineAnaBBSelfTests.h"
#include "selftest/groups/OxbellineDigSelfTests.h"
#include "selftest/groups/OxbellineRFSelfTests.h"
#include "selftest/groups/PowerSupplySelfTests.h"
#include "selftest/groups/ReferenceSelfTests.h"
#include "selftest/groups/SynthesizerSelfTests.h"

namespace {

using GroupFactory = std::unique_ptr<CalTestType> (*)(FirmwareInterface*);

// This table is reached through the flag alone: the default branch below does not add it, so a
// normal load has no power supply group.
constexpr GroupFactory kPowerSupplyGroups[] = {TestCreator::CreatePowerSupplySelfTests};

// Shared by the TORK flag and the default branch, so a change here alters both.
constexpr GroupFactory kMainBoardGroups[] = {
    TestCreator::CreateDigitalSelfTests,     TestCreator::CreateReferenceSelfTests,
    TestCreator::CreateSynthesizerSelfTests, TestCreator::CreateOutputSelfTests,
    TestCreator::CreateModulationSelfTests,  TestCreator::CreateAttenuatorSelfTests,
};

constexpr GroupFactory kBasebandGroups[] = {
    TestCreator::CreateOxbellineDigSelfTests,
    TestCreator::CreateOxbellineAnaBBSelfTests,
    TestCreator::CreateOxbellineRFSelfTests,
};

constexpr GroupFactory kMicrowaveGroups[] = {
    TestCreator::CreateMwAlcSelfTests,
    TestCreator::CreateMwMultSelfTests,
    TestCreator::CreateMwModFltrSelfTests,
    TestCreator::CreateMwDblrSelfTests,
};

} // namespace

GroupList TestCreator::CreateSelfTestTypes(FirmwareInterface* fi)
{
    GroupList groups;
    // The span lets one lambda take tables of different lengths. The factory's result is a
    // temporary, so push_back moves it into the list.
    const auto add = [&](std::span<const GroupFactory> factories) {
        for (const GroupFactory create : factories) {
            groups.push_back(create(fi));
        }
    };

    // In production one assembly is tested on its own, before the instrument is complete.
    HostText<20> pretest;
    // The 20 repeats the template argument of HostText above; change the two together.
    fi->getFlag("Pretest", pretest.data(), 20);

    // A matching name selects its table without asking what is fitted. A text that matches none of
    // the four names ends in the default branch.
    if (pretest == "POWERSUPPLY") {
        add(kPowerSupplyGroups);
    } else if (pretest == "TORK") {
        add(kMainBoardGroups);
    } else if (pretest == "OXBELLINE") {
        add(kBasebandGroups);
    } else if (pretest == "MICROWAVE") {
        add(kMicrowaveGroups);
    } else {
        // Called for its effect, since the result is dropped.
        CalTestUtils::getFrequencyOption(); // fills the cache
        add(kMainBoardGroups);
        // The digital check comes first and wins if both hold. A digital instrument gets 6 + 3 = 9
        // groups, a microwave one 6 + 4 = 10, and one that is neither keeps the 6 of the main
        // board.
        if (CalTestUtils::isDigital()) {
            add(kBasebandGroups);
        } else if (CalTestUtils::isMw()) {
            add(kMicrowaveGroups);
        }
    }
    return groups;
}

// Like the factories below, this returns the concrete group as a pointer to its base. The
// conversion needs public inheritance from CalTestType, and deleting through that pointer needs a
// virtual destructor there.
std::unique_ptr<CalTestType> TestCreator::CreateDigitalSelfTests(FirmwareInterface* fi)
{
    return std::make_unique<DigitalSelfTests>(fi);
}

std::unique_ptr<CalTestType> TestCreator::CreateReferenceSelfTests(FirmwareInterface* fi)
{
    return std::make_unique<ReferenceSelfTests>(fi);
}

std::unique_ptr<CalTestType> TestCreator::CreateSynthesizerSelfTests(FirmwareInterface* fi)
{
    return std::make_unique<SynthesizerSelfTests>(fi);
}

std::unique_ptr<CalTestType> TestCreator::CreateOutputSelfTests(FirmwareInterface* fi)
{
    return std::make_unique<OutputSelfTests>(fi);
}

std::unique_ptr<CalTestType> TestCreator::CreateModulationSelfTests(FirmwareInterface* fi)
{
    return std::make_unique<ModulationSelfTests>(fi);
}

std::unique_ptr<CalTestType> TestCreator::CreateAttenuatorSelfTests(FirmwareInterface* fi)
{
    return std::make_unique<AttenuatorSelfTests>(fi);
}

std::unique_ptr<CalTestType> TestCreator::CreateOxbellineDigSelfTests(FirmwareInterface* fi)
{
    return std::make_unique<OxbellineDigSelfTests>(fi);
}

std::unique_ptr<CalTestType> TestCreator::CreateOxbellineAnaBBSelfTests(FirmwareInterface* fi)
{
    return std::make_unique<OxbellineAnaBBSelfTests>(fi);
}

std::unique_ptr<CalTestType> TestCreator::CreateOxbellineRFSelfTests(FirmwareInterface* fi)
{
    return std::make_unique<OxbellineRFSelfTests>(fi);
}

std::unique_ptr<CalTestType> TestCreator::CreatePowerSupplySelfTests(FirmwareInterface* fi)
{
    return std::make_unique<PowerSupplySelfTests>(fi);
}

std::unique_ptr<CalTestType> TestCreator::CreateMwAlcSelfTests(FirmwareInterface* fi)
{
    return std::make_unique<MwAlcSelfTests>(fi);
}

std::unique_ptr<CalTestType> TestCreator::CreateMwMultSelfTests(FirmwareInterface* fi)
{
    return std::make_unique<MwMultSelfTests>(fi);
}

std::unique_ptr<CalTestType> TestCreator::CreateMwModFltrSelfTests(FirmwareInterface* fi)
{
    return std::make_unique<MwModFltrSelfTests>(fi);
}

std::unique_ptr<CalTestType> TestCreator::CreateMwDblrSelfTests(FirmwareInterface* fi)
{
    return std::make_unique<MwDblrSelfTests>(fi);
}

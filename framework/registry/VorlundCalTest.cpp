#include "framework/registry/VorlundCalTest.h"

#include "framework/registry/Creator.h"
#include "framework/utils/CalTestUtils.h"

#include <utility>

VorlundCalTest::VorlundCalTest() = default;

VorlundCalTest::~VorlundCalTest()
{
    CalTestUtils::clearPaths();
}

void VorlundCalTest::setCalTestTypes(GroupList types)
{
    m_types = std::move(types);
    m_groupList = Creator::CreateGroupList(size());
    m_parameterList = Creator::CreateParameterList(countNumTests());

    auto group = m_groupList.begin();
    auto parameters = m_parameterList.begin();
    for (const auto& type : m_types) {
        *group++ = type->getCalTestGroup();
        for (int i = 0; i < type->getNumCalTests(); ++i) {
            *parameters++ = type->getCalParameters(i);
        }
    }
}

int VorlundCalTest::findGroupIndex(int number) const
{
    int index = size() - 1;
    while (index >= 0 && number % m_groupList[index].getNumber() > 99) {
        --index;
    }
    return index;
}

const char* VorlundCalTest::getCalTestGroupName(int number) const
{
    const int index = findGroupIndex(number);
    return index >= 0 ? m_groupList[index].getName() : CalTestGroups::kUnknownName;
}

int VorlundCalTest::perform(int number) const
{
    const int index = findGroupIndex(number);
    return index >= 0 ? m_types[index]->perform(number) : 0;
}

int VorlundCalTest::countNumTests() const
{
    int count = 0;
    for (const auto& type : m_types) {
        count += type->getNumCalTests();
    }
    return count;
}

#pragma once

#include "framework/registry/CalTestType.h"

#include <span>
#include <vector>

/// The registry of one module: owns the groups, lists their routines and finds one by its number.
class VorlundCalTest {
public:
    VorlundCalTest();
    ~VorlundCalTest();

    void setCalTestTypes(GroupList types);

    /// Every routine's record, group after group.
    std::span<const CalTestParameters> getCalTestList() const { return m_parameterList; }
    int getNumCalTests() const { return static_cast<int>(m_parameterList.size()); }

    /// A number belongs to the last group whose own number divides it with a remainder of at most 99; -1 when
    /// there is none.
    int findGroupIndex(int number) const;
    const char* getCalTestGroupName(int number) const;

    /// The result of the routine's run(); 0 when no routine has the number.
    int perform(int number) const;

    int countNumTests() const;
    int size() const { return static_cast<int>(m_types.size()); }

private:
    GroupList m_types;
    std::vector<CalTestParameters> m_parameterList;
    std::vector<CalTestGroups> m_groupList;
};

#pragma once

#include "framework/registry/CalTestGroups.h"
#include "framework/registry/Routine.h"

#include <memory>
#include <vector>

/// A numbered group, which owns its routines.
class CalTestType {
public:
    CalTestType();
    CalTestType(int number, const char* name, RoutineList routines);
    virtual ~CalTestType();

    void setRoutines(RoutineList routines);
    void setGroupName(const char* name) { m_group.setName(name); }
    void setGroupNumber(int number) { m_group.setNumber(number); }

    const CalTestGroups& getCalTestGroup() const { return m_group; }
    int getGroupNumber() const { return m_group.getNumber(); }
    int getNumCalTests() const { return size(); }
    int size() const { return static_cast<int>(m_routines.size()); }

    /// The default record for an index outside the list.
    CalTestParameters getCalParameters(int index) const;

    /// size() when no routine has the number.
    int getRoutineIndex(int number) const;

    /// The result of the routine's run(); 0 when no routine has the number.
    int perform(int number);

private:
    RoutineList m_routines;
    CalTestGroups m_group;
};

using GroupList = std::vector<std::unique_ptr<CalTestType>>;

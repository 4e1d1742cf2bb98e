#include "framework/registry/CalTestType.h"

#include <utility>

CalTestType::CalTestType() : CalTestType{-1, "null", {}} {}

CalTestType::CalTestType(int number, const char* name, RoutineList routines)
{
    setRoutines(std::move(routines));
    setGroupName(name);
    setGroupNumber(number);
}

CalTestType::~CalTestType() = default;

void CalTestType::setRoutines(RoutineList routines)
{
    m_routines = std::move(routines);
}

CalTestParameters CalTestType::getCalParameters(int index) const
{
    return index >= 0 && index < size() ? m_routines[index]->getCalTestParameters() : CalTestParameters{};
}

int CalTestType::getRoutineIndex(int number) const
{
    int index = 0;
    while (index < size() && m_routines[index]->getCalTestNumber() != number) {
        ++index;
    }
    return index;
}

int CalTestType::perform(int number)
{
    const int index = getRoutineIndex(number);
    return index < size() ? m_routines[index]->run() : 0;
}

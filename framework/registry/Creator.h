#pragma once

#include "framework/registry/CalTestGroups.h"
#include "framework/registry/CalTestParameters.h"

#include <vector>

/// Makes the registry's flat lists, filled with default records.
class Creator {
public:
    Creator() = delete;

    static std::vector<CalTestParameters> CreateParameterList(int count)
    {
        return std::vector<CalTestParameters>(count);
    }

    static std::vector<CalTestGroups> CreateGroupList(int count) { return std::vector<CalTestGroups>(count); }
};

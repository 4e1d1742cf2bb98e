#pragma once

#include "framework/support/Text.h"

/// What the host is told about one group of routines.
class CalTestGroups {
public:
    static constexpr const char* kUnknownName = "Unknown Group";

    CalTestGroups() : CalTestGroups{0, kUnknownName} {}
    CalTestGroups(int number, const char* name) : m_number{number}, m_name{Name::copyOf(name)} {}

    int getNumber() const { return m_number; }
    const char* getName() const { return m_name.c_str(); }

    void setNumber(int number) { m_number = number; }
    void setName(const char* name) { m_name = Name::copyOf(name); }

private:
    using Name = Text<40>;

    int m_number;
    Name m_name;
};

#pragma once

#include "framework/host/HostTypes.h"
#include "framework/support/Text.h"

/// What the host is told about one routine. The number is also the key of its test limits.
class CalTestParameters {
public:
    static constexpr const char* kDefaultName = "Default Test";

    CalTestParameters() : CalTestParameters{1, kDefaultName, RECOVER_NONE, false} {}

    CalTestParameters(int number, const char* name, OperationRecover recover, bool quick)
        : m_number{number}, m_recover{recover}, m_quick{quick}, m_name{Name::copyOf(name)}
    {}

    int getNumber() const { return m_number; }
    OperationRecover getRecover() const { return m_recover; }
    bool getQuick() const { return m_quick; }
    const char* getName() const { return m_name.c_str(); }

    void setNumber(int number) { m_number = number; }
    void setRecover(OperationRecover recover) { m_recover = recover; }
    void setQuick(bool quick) { m_quick = quick; }
    void setName(const char* name) { m_name = Name::copyOf(name); }

private:
    using Name = Text<40>;

    int m_number;
    OperationRecover m_recover;
    bool m_quick;
    Name m_name;
};

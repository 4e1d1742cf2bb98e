#pragma once

#include "framework/host/FirmwareInterface.h"
#include "framework/registry/CalTestParameters.h"

#include <memory>
#include <vector>

/// Base of every self-test and adjustment.
class Routine {
public:
    Routine();
    Routine(FirmwareInterface* fi, int number, const char* name);

    /// The result goes to the host unchanged. It is not the verdict, which the routine reports itself.
    virtual int run();
    virtual ~Routine();

    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;

    const CalTestParameters& getCalTestParameters() const { return m_parameters; }
    int getCalTestNumber() const { return m_parameters.getNumber(); }

    void setNumber(int number) { m_parameters.setNumber(number); }
    void setName(const char* name) { m_parameters.setName(name); }
    void setRecover(OperationRecover recover) { m_parameters.setRecover(recover); }
    void setQuick(bool quick) { m_parameters.setQuick(quick); }

private:
    CalTestParameters m_parameters;

protected:
    FirmwareInterface* const m_fi;
};

using RoutineList = std::vector<std::unique_ptr<Routine>>;

/// Appends one routine of each class, in the order given.
template <class... Routines>
void addRoutines(RoutineList& list, FirmwareInterface* fi)
{
    (list.push_back(std::unique_ptr<Routine>{new Routines{fi}}), ...);
}

template <class... Routines>
RoutineList makeRoutines(FirmwareInterface* fi)
{
    RoutineList list;
    addRoutines<Routines...>(list, fi);
    return list;
}

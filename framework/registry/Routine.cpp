#include "framework/registry/Routine.h"

Routine::Routine() : Routine{nullptr, -1, "null"} {}

Routine::Routine(FirmwareInterface* fi, int number, const char* name)
    : m_parameters{number, name, RECOVER_NONE, false}, m_fi{fi}
{}

Routine::~Routine() = default;

int Routine::run()
{
    return 0;
}

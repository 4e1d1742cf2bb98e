#include "calibration/CalCreator.h"

#include "calibration/groups/OxbellineAdjustments.h"
#include "calibration/groups/OxbellineDiagnosticAdjustments.h"
#include "calibration/groups/SystemAdjustments.h"
#include "calibration/groups/TorkAdjustments.h"
#include "calibration/groups/TorkDiagnosticAdjustments.h"
#include "framework/utils/CalTestUtils.h"

GroupList CalCreator::CreateAdjustmentTypes(FirmwareInterface* fi)
{
    const bool digital = CalTestUtils::isDigital();
    GroupList groups;
    groups.push_back(CreateSystemAdjustments(fi));
    groups.push_back(CreateTorkAdjustments(fi));
    if (digital) {
        groups.push_back(CreateOxbellineAdjustments(fi));
    }
    groups.push_back(CreateTorkDiagnosticAdjustments(fi));
    if (digital) {
        groups.push_back(CreateOxbellineDiagnosticAdjustments(fi));
    }
    return groups;
}

std::unique_ptr<CalTestType> CalCreator::CreateSystemAdjustments(FirmwareInterface* fi)
{
    return std::make_unique<SystemAdjustments>(fi);
}

std::unique_ptr<CalTestType> CalCreator::CreateTorkAdjustments(FirmwareInterface* fi)
{
    return std::make_unique<TorkAdjustments>(fi);
}

std::unique_ptr<CalTestType> CalCreator::CreateOxbellineAdjustments(FirmwareInterface* fi)
{
    return std::make_unique<OxbellineAdjustments>(fi);
}

std::unique_ptr<CalTestType> CalCreator::CreateTorkDiagnosticAdjustments(FirmwareInterface* fi)
{
    return std::make_unique<TorkDiagnosticAdjustments>(fi);
}

std::unique_ptr<CalTestType> CalCreator::CreateOxbellineDiagnosticAdjustments(FirmwareInterface* fi)
{
    return std::make_unique<OxbellineDiagnosticAdjustments>(fi);
}

RoutineList CalCreator::CreateSystemRoutines(FirmwareInterface* /*fi*/)
{
    return {};
}

RoutineList CalCreator::CreateTorkRoutines(FirmwareInterface* /*fi*/)
{
    return {};
}

RoutineList CalCreator::CreateOxbellineRoutines(FirmwareInterface* /*fi*/)
{
    return {};
}

RoutineList CalCreator::CreateTorkDiagnosticRoutines(FirmwareInterface* /*fi*/)
{
    return {};
}

RoutineList CalCreator::CreateOxbellineDiagnosticRoutines(FirmwareInterface* /*fi*/)
{
    return {};
}

#include "calibration/CalCreator.h"

#include "calibration/alc/CalALCModDriver.h"
#include "calibration/alc/CalALCModDriverRev2.h"
#include "calibration/channel/CalRFFlatness.h"
#include "calibration/groups/OxbellineAdjustments.h"
#include "calibration/groups/OxbellineDiagnosticAdjustments.h"
#include "calibration/groups/SystemAdjustments.h"
#include "calibration/groups/TorkAdjustments.h"
#include "calibration/groups/TorkDiagnosticAdjustments.h"
#include "calibration/iq/CalIqFactoryRestore.h"
#include "calibration/iq/CalIqPrelevel.h"
#include "calibration/iq/CalIqRev2.h"
#include "calibration/iq/CalSetupOxbelline.h"
#include "calibration/power/CalFlatness.h"
#include "calibration/power/CalInstallationPowerCheck.h"
#include "calibration/power/CalPMCal.h"
#include "calibration/power/CalPMZero.h"
#include "calibration/power/UserVerify.h"
#include "calibration/skew/CalIqSkewRfAuto.h"
#include "framework/utils/CalTestUtils.h"

namespace {

/// The later boards have their own revisions of the IQ calibration and of the modulator-driver adjustment.
bool hasLaterRfBoard()
{
    return CalTestUtils::getHwId("RF") > 4;
}

} // namespace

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

RoutineList CalCreator::CreateSystemRoutines(FirmwareInterface* fi)
{
    RoutineList routines;
    routines.push_back(CreateCalInstallationPowerCheck(fi));
    routines.push_back(CreateFlatnessCal(fi, FLATNESS_CAL_A));
    routines.push_back(CreateFlatnessCal(fi, FLATNESS_CAL_B));
    routines.push_back(CreatePMZeroCal(fi, SENSOR_ZERO_A));
    routines.push_back(CreatePMCalCal(fi, SENSOR_CAL_A));
    routines.push_back(CreatePMZeroCal(fi, SENSOR_ZERO_B));
    routines.push_back(CreatePMCalCal(fi, SENSOR_CAL_B));
    routines.push_back(CreateUserVerify(fi, POWER_VERIFY_A));
    routines.push_back(CreateUserVerify(fi, POWER_VERIFY_B));
    return routines;
}

std::unique_ptr<Routine> CalCreator::CreateCalInstallationPowerCheck(FirmwareInterface* fi)
{
    return std::make_unique<CalInstallationPowerCheck>(fi);
}

std::unique_ptr<Routine> CalCreator::CreateFlatnessCal(FirmwareInterface* fi, SystemAdjustmentsEnum number)
{
    return std::make_unique<CalFlatness>(fi, number);
}

std::unique_ptr<Routine> CalCreator::CreatePMZeroCal(FirmwareInterface* fi, SystemAdjustmentsEnum number)
{
    return std::make_unique<CalPMZero>(fi, number);
}

std::unique_ptr<Routine> CalCreator::CreatePMCalCal(FirmwareInterface* fi, SystemAdjustmentsEnum number)
{
    return std::make_unique<CalPMCal>(fi, number);
}

std::unique_ptr<Routine> CalCreator::CreateUserVerify(FirmwareInterface* fi, SystemAdjustmentsEnum number)
{
    return std::make_unique<UserVerify>(fi, number);
}

RoutineList CalCreator::CreateTorkRoutines(FirmwareInterface* /*fi*/)
{
    return {};
}

RoutineList CalCreator::CreateOxbellineRoutines(FirmwareInterface* fi)
{
    RoutineList routines;
    routines.push_back(CreateCalIq(fi));
    routines.push_back(CreateCalIqFactoryRestore(fi));
    routines.push_back(CreateCalIqSkewRf(fi));
    routines.push_back(CreateCalRFFlatness(fi));
    routines.push_back(CreateCalIqSkewRfAuto(fi));
    return routines;
}

std::unique_ptr<Routine> CalCreator::CreateCalIq(FirmwareInterface* fi)
{
    CalTestUtils::setFirmwareInterface(fi);
    if (hasLaterRfBoard()) {
        return std::make_unique<CalIqRev2>(fi);
    }
    return std::make_unique<CalIq>(fi);
}

std::unique_ptr<Routine> CalCreator::CreateCalIqFactoryRestore(FirmwareInterface* fi)
{
    return std::make_unique<CalIqFactoryRestore>(fi);
}

std::unique_ptr<Routine> CalCreator::CreateCalIqSkewRf(FirmwareInterface* fi)
{
    return std::make_unique<CalIqSkewRf>(fi);
}

std::unique_ptr<Routine> CalCreator::CreateCalRFFlatness(FirmwareInterface* fi)
{
    return std::make_unique<CalRFFlatness>(fi);
}

std::unique_ptr<Routine> CalCreator::CreateCalIqSkewRfAuto(FirmwareInterface* fi)
{
    return std::make_unique<CalIqSkewRfAuto>(fi);
}

RoutineList CalCreator::CreateTorkDiagnosticRoutines(FirmwareInterface* fi)
{
    RoutineList routines;
    if (CalTestUtils::isRf()) {
        routines.push_back(hasLaterRfBoard() ? CreateCalALCModDriverRev2(fi) : CreateCalALCModDriver(fi));
    }
    return routines;
}

std::unique_ptr<Routine> CalCreator::CreateCalALCModDriver(FirmwareInterface* fi)
{
    return std::make_unique<CalALCModDriver>(fi);
}

std::unique_ptr<Routine> CalCreator::CreateCalALCModDriverRev2(FirmwareInterface* fi)
{
    return std::make_unique<CalALCModDriverRev2>(fi);
}

RoutineList CalCreator::CreateOxbellineDiagnosticRoutines(FirmwareInterface* fi)
{
    RoutineList routines;
    routines.push_back(CreateCalIqPrelevel(fi));
    routines.push_back(CreateCalSetupOxbelline(fi));
    return routines;
}

std::unique_ptr<Routine> CalCreator::CreateCalIqPrelevel(FirmwareInterface* fi)
{
    return std::make_unique<CalIqPrelevel>(fi);
}

std::unique_ptr<Routine> CalCreator::CreateCalSetupOxbelline(FirmwareInterface* fi)
{
    return std::make_unique<CalSetupOxbelline>(fi);
}

#pragma once

#include "calibration/power/SystemAdjustmentsEnum.h"
#include "framework/registry/CalTestType.h"

/// Decides, once a load, which groups and adjustments fit the instrument. CalTestUtils must already have the host.
class CalCreator {
public:
    CalCreator() = delete;

    static GroupList CreateAdjustmentTypes(FirmwareInterface* fi);

    static std::unique_ptr<CalTestType> CreateSystemAdjustments(FirmwareInterface* fi);
    static std::unique_ptr<CalTestType> CreateTorkAdjustments(FirmwareInterface* fi);
    static std::unique_ptr<CalTestType> CreateOxbellineAdjustments(FirmwareInterface* fi);
    static std::unique_ptr<CalTestType> CreateTorkDiagnosticAdjustments(FirmwareInterface* fi);
    static std::unique_ptr<CalTestType> CreateOxbellineDiagnosticAdjustments(FirmwareInterface* fi);

    static RoutineList CreateSystemRoutines(FirmwareInterface* fi);
    static RoutineList CreateTorkRoutines(FirmwareInterface* fi);
    static RoutineList CreateOxbellineRoutines(FirmwareInterface* fi);
    static RoutineList CreateTorkDiagnosticRoutines(FirmwareInterface* fi);
    static RoutineList CreateOxbellineDiagnosticRoutines(FirmwareInterface* fi);

    // With the power meter.
    static std::unique_ptr<Routine> CreateCalInstallationPowerCheck(FirmwareInterface* fi);
    static std::unique_ptr<Routine> CreateFlatnessCal(FirmwareInterface* fi, SystemAdjustmentsEnum number);
    static std::unique_ptr<Routine> CreatePMZeroCal(FirmwareInterface* fi, SystemAdjustmentsEnum number);
    static std::unique_ptr<Routine> CreatePMCalCal(FirmwareInterface* fi, SystemAdjustmentsEnum number);
    static std::unique_ptr<Routine> CreateUserVerify(FirmwareInterface* fi, SystemAdjustmentsEnum number);

    // The level loop.
    static std::unique_ptr<Routine> CreateCalALCModDriver(FirmwareInterface* fi);
    static std::unique_ptr<Routine> CreateCalALCModDriverRev2(FirmwareInterface* fi);

    // The IQ modulator.
    static std::unique_ptr<Routine> CreateCalIq(FirmwareInterface* fi);
    static std::unique_ptr<Routine> CreateCalIqFactoryRestore(FirmwareInterface* fi);
    static std::unique_ptr<Routine> CreateCalIqPrelevel(FirmwareInterface* fi);
    static std::unique_ptr<Routine> CreateCalSetupOxbelline(FirmwareInterface* fi);

    // Skew and channel correction.
    static std::unique_ptr<Routine> CreateCalIqSkewRf(FirmwareInterface* fi);
    static std::unique_ptr<Routine> CreateCalRFFlatness(FirmwareInterface* fi);
    static std::unique_ptr<Routine> CreateCalIqSkewRfAuto(FirmwareInterface* fi);
};

/*
 * Declares two levels of static factories: one makes the groups, the other makes the lists of
 * routines. CreateSelfTestTypes calls factories of the first level only. The class holds no state,
 * so the host pointer is passed into every call.
 */
#pragma once

#include "framework/registry/CalTestType.h"

/// Decides, once a load, which groups and self-tests fit the instrument. CalTestUtils must already have the host.
class TestCreator {
public:
    // The class is a scope for static functions, so no object of it can be made.
    TestCreator() = delete;

    /// The groups that the host flag "Pretest" names, or else those of the boards that are fitted.
    static GroupList CreateSelfTestTypes(FirmwareInterface* fi);

    // The group factories from here to CreateMwDblrSelfTests share one signature, because the
    // tables in TestCreator.cpp store them as function pointers of a single type. The caller owns
    // the returned group.
    static std::unique_ptr<CalTestType> CreateDigitalSelfTests(FirmwareInterface* fi);
    static std::unique_ptr<CalTestType> CreateReferenceSelfTests(FirmwareInterface* fi);
    static std::unique_ptr<CalTestType> CreateSynthesizerSelfTests(FirmwareInterface* fi);
    static std::unique_ptr<CalTestType> CreateOutputSelfTests(FirmwareInterface* fi);
    static std::unique_ptr<CalTestType> CreateModulationSelfTests(FirmwareInterface* fi);
    static std::unique_ptr<CalTestType> CreateAttenuatorSelfTests(FirmwareInterface* fi);
    static std::unique_ptr<CalTestType> CreateOxbellineDigSelfTests(FirmwareInterface* fi);
    static std::unique_ptr<CalTestType> CreateOxbellineAnaBBSelfTests(FirmwareInterface* fi);
    static std::unique_ptr<CalTestType> CreateOxbellineRFSelfTests(FirmwareInterface* fi);
    static std::unique_ptr<CalTestType> CreatePowerSupplySelfTests(FirmwareInterface* fi);
    static std::unique_ptr<CalTestType> CreateMwAlcSelfTests(FirmwareInterface* fi);
    static std::unique_ptr<CalTestType> CreateMwMultSelfTests(FirmwareInterface* fi);
    static std::unique_ptr<CalTestType> CreateMwModFltrSelfTests(FirmwareInterface* fi);
    static std::unique_ptr<CalTestType> CreateMwDblrSelfTests(FirmwareInterface* fi);

    // TestCreatorMainBoard.cpp
    static RoutineList CreateDigitalSTRoutines(FirmwareInterface* fi);
    static RoutineList CreateReferenceSTRoutines(FirmwareInterface* fi);
    // One routine depends on the RF hardware id.
    static RoutineList CreateSynthesizerSTRoutines(FirmwareInterface* fi);
    // Returns one of two different lists, for microwave instruments or for the rest.
    static RoutineList CreateOutputSTRoutines(FirmwareInterface* fi);
    // The list is empty if none of the options K3A, K3B and K3C is installed.
    static RoutineList CreateModulationSTRoutines(FirmwareInterface* fi);
    static RoutineList CreateAttenuatorSTRoutines(FirmwareInterface* fi);
    static RoutineList CreatePowerSupplySTRoutines(FirmwareInterface* fi);
    // Returns an empty list on every instrument.
    static RoutineList CreateDiagnosticSTRoutines(FirmwareInterface* fi);

    // TestCreatorBaseband.cpp
    static RoutineList CreateOxbellineDigSTRoutines(FirmwareInterface* fi);
    static RoutineList CreateOxbellineAnaBBSTRoutines(FirmwareInterface* fi);
    static RoutineList CreateOxbellineRFSTRoutines(FirmwareInterface* fi);

    // TestCreatorMicrowave.cpp
    static RoutineList CreateMwAlcSTRoutines(FirmwareInterface* fi);
    static RoutineList CreateMwMultSTRoutines(FirmwareInterface* fi);
    static RoutineList CreateMwModFltrSTRoutines(FirmwareInterface* fi);
    // The list is empty without option K1E or K1D.
    static RoutineList CreateMwDblrSTRoutines(FirmwareInterface* fi);
};

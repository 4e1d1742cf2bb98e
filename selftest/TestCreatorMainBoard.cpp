#include "framework/utils/CalTestUtils.h"
#include "selftest/TestCreator.h"
#include "selftest/attenuator/TestAttenLed.h"
#include "selftest/attenuator/TestAttenRppTrip.h"
#include "selftest/attenuator/TestAttenVoltages.h"
#include "selftest/digital/TestDigFpga.h"
#include "selftest/digital/TestDigJtag.h"
#include "selftest/digital/TestDigSweepOut.h"
#include "selftest/digital/TestDigVoltages.h"
#include "selftest/supply/TestPowerSupply.h"

RoutineList TestCreator::CreateDigitalSTRoutines(FirmwareInterface* fi)
{
    return makeRoutines<TestDigFpga, TestDigJtag, TestDigVoltages, TestDigSweepOut>(fi);
}

RoutineList TestCreator::CreateReferenceSTRoutines(FirmwareInterface* /*fi*/)
{
    return {};
}

RoutineList TestCreator::CreateSynthesizerSTRoutines(FirmwareInterface* /*fi*/)
{
    return {};
}

RoutineList TestCreator::CreateOutputSTRoutines(FirmwareInterface* /*fi*/)
{
    return {};
}

RoutineList TestCreator::CreateModulationSTRoutines(FirmwareInterface* /*fi*/)
{
    return {};
}

RoutineList TestCreator::CreateAttenuatorSTRoutines(FirmwareInterface* fi)
{
    const int hardwareId = CalTestUtils::getHwId("RF");
    RoutineList list = makeRoutines<TestAttenVoltages>(fi);
    if (!CalTestUtils::isMw()) {
        addRoutines<TestAttenLed>(list, fi);
        if (hardwareId >= 0 && hardwareId <= 2) {
            addRoutines<TestAttenRppTrip>(list, fi);
        }
    }
    return list;
}

RoutineList TestCreator::CreatePowerSupplySTRoutines(FirmwareInterface* fi)
{
    return makeRoutines<TestPowerSupply>(fi);
}

RoutineList TestCreator::CreateDiagnosticSTRoutines(FirmwareInterface* /*fi*/)
{
    return {};
}

#include "calibration/iq/CalIqFactoryRestore.h"

#include "calibration/CalArrayNames.h"
#include "framework/utils/CalTestUtils.h"

namespace {

constexpr const char* kRestoredArrays[] = {
    bb_array::IQ_QUAD,
    bb_array::IQ_GAIN_IMB,
    bb_array::IQ_I_OFFSET,
    bb_array::IQ_Q_OFFSET,
    bb_array::IQ_I_OFFSET_EXT_IN,
    bb_array::IQ_Q_OFFSET_EXT_IN,
    bb_array::IQ_I_OFFSET_SUM,
    bb_array::IQ_Q_OFFSET_SUM,
    bb_array::IQ_GAIN_IMB_SUM,
    bb_array::IQ_I_OFFSET_EXT_OUT_CM,
    bb_array::IQ_Q_OFFSET_EXT_OUT_CM,
    bb_array::IQ_GAIN_IMB_EXT_OUT,
    // Not the linearity arrays that the IQ calibration writes: those stay as they are.
    "BB: IQ I GAIN DAC CORRECTION",
    "BB: IQ Q GAIN DAC CORRECTION",
    bb_array::IQ_IMPAIRMENT_SCALING,
    bb_array::IQ_I_KESTAVIN_EXT_OFST_SENS,
    bb_array::IQ_Q_KESTAVIN_EXT_OFST_SENS,
};

} // namespace

CalIqFactoryRestore::CalIqFactoryRestore(FirmwareInterface* fi) : Routine{fi, 302, "IQ Calibration Factory Restore"} {}

int CalIqFactoryRestore::run()
{
    // With logging off there is no header, which says nothing about the instrument; what the begin found there counts.
    bool headerWritten = false;
    bool ok = CalTestUtils::calTestBegin(getCalTestParameters(), false, headerWritten) &&
              (headerWritten || CalTestUtils::getFlagEnum(flag::LogfileEnable) == OFF);

    for (const char* name : kRestoredArrays) {
        ok &= writeSource("SERV:PROD:CAL:DEFAULT '%s'", name);
    }
    logText(LOW, "RELOADing the calibration arrays from Board NVRAM to CPU NVRAM.\n");
    ok &= CalTestUtils::writeScpiSource("SERV:PROD:CAL:RELOAD");
    if (ok) {
        logText(LOW, "REFRESHing the calibration arrays from RAM to FW.\n");
        CalTestUtils::writeScpiSource("SERV:PROD:CAL:REFR");
    }
    ok &= !CalTestUtils::checkInstErrors();
    CalTestUtils::calTestEnd(getCalTestParameters(), ok, false, false, true);
    return 1;
}

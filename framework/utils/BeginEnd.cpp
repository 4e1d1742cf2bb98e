#include "framework/support/Hardware.h"
#include "framework/utils/CalTestUtils.h"
#include "framework/utils/FirmwareRevision.h"

namespace {

// A routine runs on the alternate queue, so that its errors stay apart from the user's.
constexpr const char* kSelectAlternateQueue = "SYST:ERROR:QUEUE ALTERNATE";

void resetProgress()
{
    CalTestUtils::setPercentComplete(0.0);
    CalTestUtils::setPercentCompleteMax(100.0);
    CalTestUtils::setPercentCompleteInc(1.0);
}

/// True, with a banner in the log, when the routine was aborted.
bool announceAbort()
{
    if (!CalTestUtils::getAbortStatus()) {
        return false;
    }
    logText(LOW, "\n\n*****************************"
                 "\n****** ABORT REQUESTED ******"
                 "\n*****************************\n\n");
    return true;
}

bool storeArrays(FirmwareInterface& fi)
{
    logText(LOW, "FLUSHing the calibration arrays from RAM to NVRAM.\n");
    return fi.storeCalArrays();
}

bool reloadArrays()
{
    logText(LOW, "LOADing the calibration arrays from NVRAM to RAM.\n");
    return writeSource("SERV:PROD:CAL:LOAD");
}

bool refreshArrays()
{
    logText(LOW, "REFRESHing the calibration arrays from RAM to FW.\n");
    return writeSource("SERV:PROD:CAL:REFR");
}

/// Stores, keeps or reloads the arrays in RAM. Results that could not be stored are no pass, so that clears `passed`.
bool settleArrays(FirmwareInterface& fi, bool& passed, bool flush)
{
    if (!passed) {
        const bool keep = CalTestUtils::getFlagEnum(flag::CalFlushOnFail) == ON && !CalTestUtils::getAbortStatus();
        return keep ? storeArrays(fi) : reloadArrays();
    }
    if (flush && !storeArrays(fi)) {
        passed = false;
        reloadArrays();
    }
    return passed;
}

} // namespace

bool CalTestUtils::selfTestBegin(const CalTestParameters& params)
{
    m_fi->operationStarted(params.getNumber());
    bool ok = writeLogfileHeader(params);
    m_fi->sendScpi(kSelectAlternateQueue, -1);
    ok &= !checkInstErrors();
    resetProgress();
    return ok;
}

bool CalTestUtils::selfTestEnd(const CalTestParameters& params, bool passed)
{
    bool ok = !checkInstErrors();
    const bool aborted = announceAbort();
    ok &= !checkInstErrors();
    selectPrimaryErrorQueue();
    ok &= writeLogfileFooter(params, passed && !aborted);

    const OperationStatusEnum verdict = passed ? OPERATION_PASSED : OPERATION_FAILED;
    m_fi->operationFinished(aborted ? OPERATION_ABORTED : verdict);
    resetAbortStatus();
    return ok;
}

bool CalTestUtils::calTestBegin(const CalTestParameters& params, bool preset)
{
    bool headerWritten = false;
    const bool ok = calTestBegin(params, preset, headerWritten);
    return ok && headerWritten;
}

bool CalTestUtils::calTestBegin(const CalTestParameters& params, bool preset, bool& headerWritten)
{
    m_fi->operationStarted(params.getNumber());
    const auto firmware = FirmwareRevision::read(*m_fi);
    headerWritten = writeLogfileHeader(params);
    bool ok = !preset || m_fi->presetInstrument();
    if (firmware.hasAlternateErrorQueue()) {
        m_fi->sendScpi(kSelectAlternateQueue, -1);
    }
    ok &= !checkInstErrors();
    resetProgress();
    readPoint(*m_fi, "RF: MOD_ABUS_GND"); // a dummy conversion ahead of the adjustment's own
    return ok;
}

bool CalTestUtils::calTestEnd(const CalTestParameters& params, bool passed, bool preset, bool refresh, bool flush)
{
    return calTestEndWithVerdict(params, passed, preset, refresh, flush);
}

bool CalTestUtils::calTestEndWithVerdict(const CalTestParameters& params, bool& passed, bool preset, bool refresh,
                                         bool flush)
{
    bool ok = !checkInstErrors();
    passed &= !announceAbort();

    Text<100> status{"\nTest Status for %s: ", params.getName()};
    m_fi->writeResultText(status.c_str());
    ok &= settleArrays(*m_fi, passed, flush);
    m_fi->writeResultText(status.append("%s", passed ? "PASS" : "FAIL").c_str());
    setPercentComplete(100.0);
    m_fi->operationFinished(passed ? OPERATION_PASSED : OPERATION_FAILED);

    if (refresh) {
        ok &= refreshArrays();
    }
    askSource<100>("*OPC?"); // the reply comes once the commands before it are done
    if (preset || refresh) {
        m_fi->delayMsec(100);
        ok &= m_fi->presetInstrument();
    }

    ok &= !checkInstErrors();
    if (FirmwareRevision::read(*m_fi).hasAlternateErrorQueue()) {
        selectPrimaryErrorQueue();
    }
    ok &= writeLogfileFooter(params, passed);
    resetAbortStatus();
    return ok;
}

void CalTestUtils::selectPrimaryErrorQueue()
{
    m_fi->sendScpi("SYST:ERROR:QUEUE PRIMARY", -1);
}

void CalTestUtils::waitMsec(int msec)
{
    m_fi->delayMsec(msec);
}

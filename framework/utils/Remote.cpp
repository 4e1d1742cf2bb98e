#include "framework/utils/CalTestUtils.h"

namespace {

void setTimeout(FirmwareInterface& fi, RemoteInstrumentEnum device, double seconds)
{
    fi.setRemoteTimeout(device, toInt(seconds * 1000.0));
}

/// Logs the host's last communication error after `preamble`, then asks for the routine to be aborted.
template <int ReplySize = 50>
void abortWithErrorCode(const char* where, const char* preamble)
{
    const auto code = CalTestUtils::askSource<ReplySize>(":DIAG:OPS:COMM:ERR?");
    logError(where, "%sError Code: %s", preamble, code.c_str());
    CalTestUtils::printError(code.integer().value_or(0));
    CalTestUtils::setAbortStatus();
}

const char* errorText(int code)
{
    switch (code) {
    case 0:
        return "  No Error\n";
    case 4:
        return "  Invalid Link\n";
    case 8:
        return "  Operation Not Supported\n";
    case 11:
        return "  Device Locked\n";
    case 15:
        return "  I/O Timeout\n";
    case 17:
        return "  I/O Error\n";
    case 23:
        return "I/O Aborted\n";
    default:
        return "  Unknown Error\n";
    }
}

} // namespace

bool CalTestUtils::writeRemotePowerMeter(const char* command, double timeoutSeconds)
{
    constexpr const char* kWhere = "CalTestUtils::writeRemotePowerMeter";
    setTimeout(*m_fi, REMOTE_POWER_METER, timeoutSeconds);
    const bool sent = m_fi->writeRemote(REMOTE_POWER_METER, command, -1);
    if (!sent && loggingIsOn()) {
        logError(kWhere, "Communication problem writing to Power Meter: %s", command);
        abortWithErrorCode(kWhere, "");
    }
    return sent;
}

int CalTestUtils::readRemotePowerMeter(char* reply, int size, double timeoutSeconds)
{
    setTimeout(*m_fi, REMOTE_POWER_METER, timeoutSeconds);
    const int count = m_fi->readRemote(REMOTE_POWER_METER, reply, size);
    if (count <= 0 && loggingIsOn()) {
        abortWithErrorCode("CalTestUtils::readRemotePowerMeter", "Communication problem reading from Power Meter. ");
    }
    return count;
}

bool CalTestUtils::writeRemoteSpecAnalyzer(const char* command, double timeoutSeconds)
{
    constexpr const char* kWhere = "CalTestUtils::writeRemoteSpecAnalyzer";
    setTimeout(*m_fi, REMOTE_SPEC_ANALYZER, timeoutSeconds);
    const bool sent = m_fi->writeRemote(REMOTE_SPEC_ANALYZER, command, -1);
    if (!sent) {
        logError(kWhere, "Communication problem writing to Spectrum Analyzer: %s", command);
        abortWithErrorCode<5>(kWhere, "");
    }
    return sent;
}

int CalTestUtils::readRemoteSpecAnalyzer(char* reply, int size, double timeoutSeconds)
{
    setTimeout(*m_fi, REMOTE_SPEC_ANALYZER, timeoutSeconds);
    const int count = m_fi->readRemote(REMOTE_SPEC_ANALYZER, reply, size);
    if (count <= 0) {
        abortWithErrorCode("CalTestUtils::readRemoteSpecAnalyzer",
                           "Communication problem reading from Spectrum Analyzer. ");
    }
    return count;
}

void CalTestUtils::printError(int code)
{
    writeLogfileText(LOW, errorText(code));
}

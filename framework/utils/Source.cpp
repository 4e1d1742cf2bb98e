#include "framework/utils/CalTestUtils.h"
#include "framework/utils/FirmwareRevision.h"

namespace {

bool errorsAreQueued(FirmwareInterface& fi, const FirmwareRevision& firmware)
{
    if (firmware.countsErrors()) {
        return query<800>(fi, "SYST:ERR:COUN?").integer().value_or(0) > 0;
    }
    constexpr int kErrorQueueBit = 4;
    return (query<800>(fi, "*STB?").integer().value_or(0) & kErrorQueueBit) != 0;
}

} // namespace

bool CalTestUtils::writeScpiSource(const char* text, double /*timeoutSec*/)
{
    if (m_fi->sendScpi(text, -1)) {
        return true;
    }
    const Text<100> details{"Communication problem writing to Source: %s", text};
    logErrorMessage("CalTestUtils::writeScpiSource", details.c_str(), false);
    return false;
}

int CalTestUtils::readScpiSource(char* buffer, int size, double /*timeoutSec*/)
{
    const int count = m_fi->readScpi(buffer, size);
    if (count <= 0) {
        logError("CalTestUtils::readScpiSource", "Communication problem reading from Source.");
    }
    return count;
}

bool CalTestUtils::checkInstErrors()
{
    constexpr int kMostListed = 30;
    const auto firmware = FirmwareRevision::read(*m_fi);
    logText(HIGH, "Checking Instrument Errors.\n");

    const bool errors = errorsAreQueued(*m_fi, firmware);
    auto entry = getInstError();
    for (int count = 1; errors && entry != "+0,\"No error\"\n"; ++count) {
        logText(LOW, "Error %2d: ", count);
        writeLogfileText(LOW, entry.c_str());
        if (count == kMostListed) {
            break; // reading one more would take it off the queue unlisted; the next check lists the rest
        }
        entry = getInstError();
    }
    if (!errors) {
        logText(HIGH, "No Instrument Errors Found.\n");
    }
    return errors;
}

Reply<800> CalTestUtils::getInstError()
{
    return query<800>(*m_fi, "SYST:ERR?");
}

double CalTestUtils::getDutMaxFreq()
{
    return askSource<100>("FREQ:CENT? MAX").number().value_or(0.0);
}

double CalTestUtils::getDutMinFreq()
{
    return askSource<100>("FREQ:CENT? MIN").number().value_or(0.0);
}

bool writeSource(const char* format, ...)
{
    Text<400> command;
    va_list arguments;
    va_start(arguments, format);
    command.appendList(format, arguments);
    va_end(arguments);
    return CalTestUtils::writeScpiSource(command.c_str());
}

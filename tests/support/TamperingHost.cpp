/*
 * Passes calls on to the wrapped host unless a hook set by the test refuses them or changes their
 * result. An unset hook changes nothing. Each command is noted per channel, so that a reply read
 * from that channel can be rewritten to suit it.
 */
#include "tests/support/TamperingHost.h"

#include <algorithm>
#include <cstring>

bool TamperingHost::sendScpi(const char* text, int length)
{
    return admit(kOwnParser, text) && next().sendScpi(text, length);
}

int TamperingHost::readScpi(char* buffer, int size)
{
    return rewrite(kOwnParser, buffer, size, next().readScpi(buffer, size));
}

bool TamperingHost::writeRemote(RemoteInstrumentEnum device, const char* text, int length)
{
    return admit(device, text) && next().writeRemote(device, text, length);
}

int TamperingHost::readRemote(RemoteInstrumentEnum device, char* buffer, int size)
{
    return rewrite(device, buffer, size, next().readRemote(device, buffer, size));
}

double TamperingHost::readAbusPoint(const char* point, int averages, int periodUsec)
{
    const double volts = next().readAbusPoint(point, averages, periodUsec);
    return rewriteReading ? rewriteReading(point, volts) : volts;
}

bool TamperingHost::openCalArray(const char* name, int* handle)
{
    if ((refuseArray && refuseArray(name)) || !next().openCalArray(name, handle)) {
        return false;
    }
    // Writes carry only the handle, so the name is kept for failArrayWrite.
    m_arrayNames[*handle] = name;
    return true;
}

void TamperingHost::writeCalArrayValue(int handle, int index, const double* value)
{
    if (!failArrayWrite || !failArrayWrite(m_arrayNames[handle])) {
        next().writeCalArrayValue(handle, index, value);
    } else if (m_backplane.errorQueues.selected().empty()) {
        // The call returns nothing, so the error queue shows the failure. Further failed writes
        // add no entry while one is waiting.
        m_backplane.errorQueues.push(-311, "Memory error");
    }
}

bool TamperingHost::storeCalArrays()
{
    return !refuseStore && next().storeCalArrays();
}

int TamperingHost::writeLogfile(const char* text)
{
    log += text;
    return next().writeLogfile(text);
}

bool TamperingHost::admit(int channel, const char* command)
{
    // Noted even when refused, so a later read is still matched to this command.
    m_lastCommand[channel] = command;
    return !refuseCommand || !refuseCommand(command);
}

int TamperingHost::rewrite(int channel, char* buffer, int size, int count)
{
    if (!rewriteReply) {
        return count;
    }
    // A negative count becomes an empty reply. A reply longer than the buffer is cut: with size 4,
    // "12345" gives "1234" and 4.
    const std::string reply = rewriteReply(m_lastCommand[channel], std::string(buffer, std::max(count, 0)));
    std::memset(buffer, 0, size);
    return static_cast<int>(reply.copy(buffer, size));
}

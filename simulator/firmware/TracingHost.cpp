/*
 * Forwards the calls of the host interface to another host and sends the sink one line of text for
 * each. The helpers at the top turn values into text, and `call` and `gives` build the parts
 * before and after the arrow. Operations that only take inputs go through `pass`; those that write
 * through pointers call the host first and then read what it wrote. The line therefore follows the
 * host's work, except for `closeCalArray` and for operations without a result that go through
 * `pass`, where it comes first.
 */
#include "simulator/firmware/TracingHost.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace sim {
namespace {

// Escapes line feeds, quotes and backslashes, so that a text with several lines still makes one
// line of trace and its closing quote can be told from one inside it.
std::string show(std::string_view text)
{
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '\n') {
            quoted += "\\n";
        } else if (c == '"' || c == '\\') {
            quoted += {'\\', c};
        } else {
            quoted += c;
        }
    }
    return quoted + '"';
}

// Without this overload a `const char*` would pick the Number template, an exact match, before the
// conversion to string_view. A string_view must not be made from null, hence the test.
std::string show(const char* text)
{
    return text != nullptr ? show(std::string_view{text}) : "null";
}

template <class Number>
std::string show(Number number)
{
    if constexpr (std::is_same_v<Number, bool>) {
        return number ? "true" : "false";
    } else {
        char digits[32];
        // Twelve digits show any 32-bit integer in full, 4294967295 included, and hide rounding
        // noise: 0.1 + 0.2 appears as 0.3. Enumerations appear as their numbers.
        std::snprintf(digits, sizeof digits, "%.12g", static_cast<double>(number));
        return digits;
    }
}

// A shown value is never empty, since even an empty text has its quotes. So `text` is empty only
// before the first value, and that one gets no comma.
template <class... Values>
std::string list(Values... values)
{
    std::string text;
    ((text += (text.empty() ? "" : ", ") + show(values)), ...);
    return text;
}

template <class... Arguments>
std::string call(const char* name, Arguments... arguments)
{
    // The brackets make the right side a std::string first; `name + '('` alone would move the
    // pointer instead of joining text.
    return name + ('(' + list(arguments...) + ')');
}

template <class... Results>
std::string gives(Results... results)
{
    return " -> " + list(results...);
}

/// What the host wrote into a buffer, which it need not have terminated.
std::string_view filled(const char* buffer, int size)
{
    // The size is tested before strnlen, where a negative int would turn into a huge unsigned
    // length.
    return buffer != nullptr && size > 0 ? std::string_view{buffer, strnlen(buffer, size)} : std::string_view{};
}

} // namespace

// The argument types are deduced from the operation and from the arguments, and both must agree
// exactly. A result has to be there before it can be shown, so that branch calls the host first;
// if the host throws, no line appears. Without a result the line goes out first and stays even
// when the host throws.
template <class Result, class... Arguments>
Result TracingHost::pass(const char* name, Result (FirmwareInterface::*operation)(Arguments...), Arguments... arguments)
{
    if constexpr (std::is_void_v<Result>) {
        m_sink(call(name, arguments...));
        (m_host.*operation)(arguments...);
    } else {
        const Result result = (m_host.*operation)(arguments...);
        m_sink(call(name, arguments...) + gives(result));
        return result;
    }
}

int TracingHost::registerModule(CalTestModule* module)
{
    const int result = m_host.registerModule(module);
    // The pointer is left out of the line: `show` has no form for it.
    m_sink(call("registerModule") + gives(result));
    return result;
}

void TracingHost::registerOperation(int number)
{
    pass("registerOperation", &FirmwareInterface::registerOperation, number);
}

void TracingHost::operationStarted(int number)
{
    pass("operationStarted", &FirmwareInterface::operationStarted, number);
}

void TracingHost::operationFinished(OperationStatusEnum status)
{
    pass("operationFinished", &FirmwareInterface::operationFinished, status);
}

void TracingHost::getFlag(const char* name, char* value, int size)
{
    m_host.getFlag(name, value, size);
    m_sink(call("getFlag", name, size) + gives(filled(value, size)));
}

void TracingHost::reserved1()
{
    pass("reserved1", &FirmwareInterface::reserved1);
}

bool TracingHost::setFlag(const char* name, const char* value)
{
    return pass("setFlag", &FirmwareInterface::setFlag, name, value);
}

void TracingHost::reserved2()
{
    pass("reserved2", &FirmwareInterface::reserved2);
}

void TracingHost::setLatch(const char* latch, uint32_t value)
{
    pass("setLatch", &FirmwareInterface::setLatch, latch, value);
}

uint32_t TracingHost::readLatch(const char* latch)
{
    return pass("readLatch", &FirmwareInterface::readLatch, latch);
}

double TracingHost::readAbusPoint(const char* point, int averages, int periodUsec)
{
    return pass("readAbusPoint", &FirmwareInterface::readAbusPoint, point, averages, periodUsec);
}

void TracingHost::setOutputFrequency(double hz)
{
    pass("setOutputFrequency", &FirmwareInterface::setOutputFrequency, hz);
}

void TracingHost::setOutputPower(double dbm)
{
    pass("setOutputPower", &FirmwareInterface::setOutputPower, dbm);
}

double TracingHost::getOutputFrequency()
{
    return pass("getOutputFrequency", &FirmwareInterface::getOutputFrequency);
}

double TracingHost::getOutputPower()
{
    return pass("getOutputPower", &FirmwareInterface::getOutputPower);
}

void TracingHost::setRfOutput(int on)
{
    pass("setRfOutput", &FirmwareInterface::setRfOutput, on);
}

int TracingHost::getRfOutput()
{
    return pass("getRfOutput", &FirmwareInterface::getRfOutput);
}

bool TracingHost::presetInstrument()
{
    return pass("presetInstrument", &FirmwareInterface::presetInstrument);
}

bool TracingHost::sendScpi(const char* text, int length)
{
    return pass("sendScpi", &FirmwareInterface::sendScpi, text, length);
}

int TracingHost::readScpi(char* buffer, int size)
{
    const int count = m_host.readScpi(buffer, size);
    // The smaller of the two numbers keeps the view inside the buffer and off old bytes behind the
    // answer. A count of -1 gives an empty text: -> -1, "".
    m_sink(call("readScpi", size) + gives(count, filled(buffer, std::min(count, size))));
    return count;
}

bool TracingHost::isBoardPresent(const char* board)
{
    return pass("isBoardPresent", &FirmwareInterface::isBoardPresent, board);
}

void TracingHost::getBoardId(const char* board, char* field1, char* field2, char* field3, char* revision,
                             char* hardwareId)
{
    // The caller passes no size, so this bounds the search for the terminating null. The first
    // three fields are filled by the host but do not appear in the line.
    constexpr int kFieldSize = 32;
    m_host.getBoardId(board, field1, field2, field3, revision, hardwareId);
    m_sink(call("getBoardId", board) + gives(filled(revision, kFieldSize), filled(hardwareId, kFieldSize)));
}

bool TracingHost::isOptionInstalled(const char* code)
{
    return pass("isOptionInstalled", &FirmwareInterface::isOptionInstalled, code);
}

void TracingHost::getMainFwRevision(char* letter, int* major, int* minor)
{
    m_host.getMainFwRevision(letter, major, minor);
    // The letter is a single character without a terminating null, so a size of 1 is all that may
    // be read.
    m_sink(call("getMainFwRevision") + gives(filled(letter, 1), *major, *minor));
}

void TracingHost::getInstrumentModel(char* model, int size)
{
    m_host.getInstrumentModel(model, size);
    m_sink(call("getInstrumentModel", size) + gives(filled(model, size)));
}

bool TracingHost::openCalArray(const char* name, int* handle)
{
    const bool opened = m_host.openCalArray(name, handle);
    // Later lines name only the handle; this one ties it to the array's name.
    m_sink(call("openCalArray", name) + gives(opened, *handle));
    return opened;
}

void TracingHost::readCalArrayValue(int handle, int index, double* value)
{
    m_host.readCalArrayValue(handle, index, value);
    m_sink(call("readCalArrayValue", handle, index) + gives(*value));
}

void TracingHost::writeCalArrayValue(int handle, int index, const double* value)
{
    m_host.writeCalArrayValue(handle, index, value);
    // The value comes in through a pointer, so it is read here and shown among the arguments, not
    // after the arrow.
    m_sink(call("writeCalArrayValue", handle, index, *value));
}

bool TracingHost::resizeCalArray(int handle, int count)
{
    return pass("resizeCalArray", &FirmwareInterface::resizeCalArray, handle, count);
}

void TracingHost::getCalArrayLength(int handle, int* count)
{
    m_host.getCalArrayLength(handle, count);
    m_sink(call("getCalArrayLength", handle) + gives(*count));
}

void TracingHost::closeCalArray(int* handle)
{
    // The host gets a pointer to the handle and may change it, so the line is made while it still
    // holds the number to be closed.
    m_sink(call("closeCalArray", *handle));
    m_host.closeCalArray(handle);
}

bool TracingHost::storeCalArrays()
{
    return pass("storeCalArrays", &FirmwareInterface::storeCalArrays);
}

bool TracingHost::getTestLimits(int number, int index, double* lower, double* upper)
{
    const bool found = m_host.getTestLimits(number, index, lower, upper);
    // The bounds are read only when limits were found; otherwise the host need not have written
    // them.
    m_sink(call("getTestLimits", number, index) + (found ? gives(found, *lower, *upper) : gives(found)));
    return found;
}

bool TracingHost::connectRemote(RemoteInstrumentEnum device)
{
    return pass("connectRemote", &FirmwareInterface::connectRemote, device);
}

bool TracingHost::writeRemote(RemoteInstrumentEnum device, const char* text, int length)
{
    return pass("writeRemote", &FirmwareInterface::writeRemote, device, text, length);
}

int TracingHost::readRemote(RemoteInstrumentEnum device, char* buffer, int size)
{
    const int count = m_host.readRemote(device, buffer, size);
    m_sink(call("readRemote", device, size) + gives(count, filled(buffer, std::min(count, size))));
    return count;
}

void TracingHost::setRemoteTimeout(RemoteInstrumentEnum device, int msec)
{
    pass("setRemoteTimeout", &FirmwareInterface::setRemoteTimeout, device, msec);
}

bool TracingHost::disconnectRemote(RemoteInstrumentEnum device)
{
    return pass("disconnectRemote", &FirmwareInterface::disconnectRemote, device);
}

bool TracingHost::openLogfile(const char* name, LogfileOpenModeEnum mode)
{
    return pass("openLogfile", &FirmwareInterface::openLogfile, name, mode);
}

int TracingHost::writeLogfile(const char* text)
{
    return pass("writeLogfile", &FirmwareInterface::writeLogfile, text);
}

bool TracingHost::closeLogfile()
{
    return pass("closeLogfile", &FirmwareInterface::closeLogfile);
}

void TracingHost::writeResultText(const char* text)
{
    pass("writeResultText", &FirmwareInterface::writeResultText, text);
}

void TracingHost::recordTestResult(const char* name, double value, double lower, double upper)
{
    // The host gets the full values but the line has twelve digits: 1.0000000000001 against an
    // upper bound of 1 is outside it, yet both read 1 in the trace.
    pass("recordTestResult", &FirmwareInterface::recordTestResult, name, value, lower, upper);
}

int TracingHost::promptOperator(const char* message, const char* button1, const char* button2, const char* button3,
                                const char* button4, const char* button5)
{
    return pass("promptOperator", &FirmwareInterface::promptOperator, message, button1, button2, button3, button4,
                button5);
}

void TracingHost::setProgress(int percent)
{
    pass("setProgress", &FirmwareInterface::setProgress, percent);
}

void TracingHost::delayMsec(int msec)
{
    // The line appears before the wait, not after it.
    pass("delayMsec", &FirmwareInterface::delayMsec, msec);
}

int TracingHost::getMsecClock()
{
    return pass("getMsecClock", &FirmwareInterface::getMsecClock);
}

} // namespace sim

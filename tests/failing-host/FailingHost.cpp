/*
 * Stands between a calibration routine and the Rig's host, passes calls on, and makes chosen ones
 * go wrong. prepareRun must come first, as it sets the Rig, the host to forward to and the list of
 * mishaps. Calls that can go wrong are counted by site in reach(), which decides whether a mishap
 * is due; works() turns that into a failed call, while readings, replies and prompts get
 * substitute values. Along the way m_run.observed gathers what the routine did, such as false
 * passes, latches put back and arrays touched.
 */
#include "tests/failing-host/FailingHost.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kMostHostCalls = 5'000'000;
constexpr int kOperatorsPatience = 3;

bool contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

bool isAbortPoll(const std::string& command)
{
    return contains(command, "FPANEL:ABORT?");
}

// Matches on parts of the command, so CALC:MARK:Y? counts as a reading while a command that only
// sets something up does not.
bool isBenchReading(const std::string& command)
{
    return contains(command, "FETC") || contains(command, ":Y?");
}

/// Leaves a text that fills the buffer unterminated.
int fill(char* buffer, int size, const std::string& text)
{
    // copy() stops at size and adds no terminator, and the rest is then zeroed. "1\n" in a buffer
    // of 8 returns 2 and leaves six zeros.
    const int count = static_cast<int>(text.copy(buffer, size));
    std::fill(buffer + count, buffer + size, '\0');
    return count;
}

} // namespace

void FailingHost::prepareRun(Rig& rig, std::vector<Mishap> mishaps, std::string story)
{
    m_rig = &rig;
    forwardTo(rig.host);
    // Assigning a whole new state drops the counts, flags and observations of the previous run, so
    // calls are numbered from 1 again.
    m_run = {.mishaps = std::move(mishaps), .story = std::move(story)};
}

FirmwareInterface& FailingHost::next()
{
    // Forwarded calls pass through here, which makes this the one place where a routine stuck in a
    // loop is caught.
    if (++m_run.observed.hostCalls > kMostHostCalls) {
        // No exception can pass through a module.
        std::fprintf(stderr, "The routine does not end: %s\n", m_run.story.c_str());
        std::abort();
    }
    return ForwardingHost::next();
}

// Records the call and returns the mishap due for it, or null. Each use advances the site's count,
// so ask once per event. The pointer refers into m_run.mishaps and is good until the next
// prepareRun.
const Mishap* FailingHost::reach(Site site, const std::string& call)
{
    std::vector<std::string>& calls = m_run.observed.calls[site];
    // Digits are dropped from the recorded text, so calls that differ only in a number or index
    // look alike: "FREQ 100" and "FREQ 200" are both kept as "FREQ ".
    std::erase_if(calls.emplace_back(call), [](char c) { return c >= '0' && c <= '9'; });
    const int count = static_cast<int>(calls.size());
    for (const Mishap& mishap : m_run.mishaps) {
        // nth counts from 1 within the site, whatever the call's text. With nth 3, a lasting
        // mishap hits calls 3, 4, 5 and on, and a single one hits call 3 alone. The first match in
        // the list wins.
        if (mishap.site == site && (mishap.lasting ? count >= mishap.nth : count == mishap.nth)) {
            return &mishap;
        }
    }
    return nullptr;
}

bool FailingHost::works(const std::string& call, Site site)
{
    const Mishap* mishap = reach(site, call);
    // Once a lasting mishap has struck, callsFail stays set and later calls through works() fail
    // at whatever site they belong to, as if the connection were gone.
    m_run.callsFail |= mishap != nullptr && mishap->lasting;
    if (mishap == nullptr && !m_run.callsFail) {
        return true;
    }
    next(); // a failed call counts towards the bound too
    return false;
}

// ---- Verdicts and the operator --------------------------------------------------------------------------------------

void FailingHost::operationStarted(int number)
{
    ++m_run.observed.starts;
    // Results out of limits count only against the operation they were recorded in. The abort
    // flags are not cleared, so an abort stays in force for the rest of the run.
    m_run.recordsOutOfLimits.clear();
    next().operationStarted(number);
}

void FailingHost::operationFinished(OperationStatusEnum status)
{
    if (status == OPERATION_PASSED) {
        std::vector<std::string>& reasons = m_run.observed.falsePasses;
        reasons.insert(reasons.end(), m_run.recordsOutOfLimits.begin(), m_run.recordsOutOfLimits.end());
        // Abort polls are tolerated up to the number made in the end step, because by then a pass
        // may already be settled. One more means the routine saw the abort earlier and passed
        // regardless.
        if (m_run.abortAnswered || m_run.pollsThatSawAbort > m_pollsInEndStep) {
            reasons.emplace_back("an abort");
        }
    }
    next().operationFinished(status);
}

void FailingHost::recordTestResult(const char* name, double value, double lower, double upper)
{
    // Written as a negated range so that NaN, which fails both comparisons, counts as out of
    // limits.
    if (!(lower <= value && value <= upper)) {
        m_run.recordsOutOfLimits.emplace_back(name);
    }
    next().recordTestResult(name, value, lower, upper);
}

void FailingHost::writeResultText(const char* text)
{
    if (std::string_view{text}.ends_with(" ** ")) {
        m_run.recordsOutOfLimits.emplace_back(text);
    }
    next().writeResultText(text);
}

int FailingHost::promptOperator(const char* message, const char* button1, const char* button2, const char* button3,
                                const char* button4, const char* button5)
{
    // Called only for its count. The prompt does not go to the wrapped host; the answer is chosen
    // here.
    next();
    const auto label = [](const char* text) { return text != nullptr ? text : ""; };
    const sim::Prompt prompt{message, {label(button1), label(button2), label(button3), label(button4), label(button5)}};

    int button = prompt.firstButton();
    if (const Mishap* mishap = reach(Site::Prompt, message)) {
        // A mishap decides the button itself. Otherwise the first button is pressed the first
        // three times a message appears, and "Abort" from the fourth on, which ends a routine that
        // keeps asking.
        button = mishap->button;
    } else if (++m_run.timesAsked[message] > kOperatorsPatience) {
        button = prompt.button("Abort");
    }
    // Buttons are numbered from 1, so button 1 is buttons[0], and 0 or less presses nothing.
    m_run.abortAnswered |= button > 0 && prompt.buttons[button - 1] == "Abort";
    return button;
}

// ---- The hardware ---------------------------------------------------------------------------------------------------

void FailingHost::setLatch(const char* latch, uint32_t value)
{
    // A latch counts as put back when its latest write equals the value first read. Read 7, write
    // 9, write 7 leaves it in the set; a further write of 9 takes it out.
    if (m_run.firstRead[latch] == value) {
        m_run.observed.latchesPutBack.insert(latch);
    } else {
        m_run.observed.latchesPutBack.erase(latch);
    }
    next().setLatch(latch, value);
}

uint32_t FailingHost::readLatch(const char* latch)
{
    const uint32_t value = next().readLatch(latch);
    // emplace does not overwrite, so the value from the first read stays the reference however
    // often the latch is read.
    m_run.firstRead.emplace(latch, value);
    return value;
}

double FailingHost::readAbusPoint(const char* point, int averages, int periodUsec)
{
    // The real reading is taken even if a mishap replaces it, so the simulated hardware goes
    // through the same sequence either way.
    const double volts = next().readAbusPoint(point, averages, periodUsec);
    const Mishap* mishap = reach(Site::Reading, point);
    return mishap != nullptr ? mishap->value : volts;
}

// ---- Commands and replies -------------------------------------------------------------------------------------------

bool FailingHost::sendScpi(const char* text, int length)
{
    // Replies arrive without their command, so it is remembered here for readScpi, also when the
    // command is about to fail.
    m_run.lastCommand = text;
    if (isAbortPoll(text) && reach(Site::Poll, text) != nullptr) {
        // The press is remembered, so from this poll on each abort query is answered with 1.
        m_run.abortPressed = true;
    }
    return works(text) && next().sendScpi(text, length);
}

int FailingHost::readScpi(char* buffer, int size)
{
    // The genuine reply is fetched first even when it is replaced, so that it is not left waiting
    // for the next read.
    int count = next().readScpi(buffer, size);
    if (isAbortPoll(m_run.lastCommand) && m_run.abortPressed) {
        count = fill(buffer, size, "1\n");
        ++m_run.pollsThatSawAbort;
    }
    return deliver(m_run.lastCommand, buffer, size, count);
}

bool FailingHost::writeRemote(RemoteInstrumentEnum device, const char* text, int length)
{
    m_run.lastRemoteCommand = text;
    return works(text) && next().writeRemote(device, text, length);
}

int FailingHost::readRemote(RemoteInstrumentEnum device, char* buffer, int size)
{
    int count = next().readRemote(device, buffer, size);
    if (isBenchReading(m_run.lastRemoteCommand)) {
        if (const Mishap* mishap = reach(Site::Reading, m_run.lastRemoteCommand)) {
            // to_string writes six decimals, so 0.5 becomes "0.500000" and a value such as 1e-9
            // reads as zero.
            count = fill(buffer, size, std::to_string(mishap->value) + "\n");
        }
    }
    return deliver(m_run.lastRemoteCommand, buffer, size, count);
}

// Last step for both kinds of reply. A failed one clears the buffer and returns -1, so no stale
// text is left behind; a Reply mishap replaces the text, even one already substituted.
int FailingHost::deliver(const std::string& command, char* buffer, int size, int count)
{
    if (!works("reply to " + command)) {
        fill(buffer, size, "");
        return -1;
    }
    const Mishap* mishap = reach(Site::Reply, command);
    return mishap != nullptr ? fill(buffer, size, mishap->text) : count;
}

// ---- Calibration arrays ---------------------------------------------------------------------------------------------

bool FailingHost::openCalArray(const char* name, int* handle)
{
    // Noted before the attempt, so an array whose opening fails is listed too.
    m_run.observed.arraysOpened.insert(name);
    const bool open = works(std::string{"open "} + name, Site::ArrayCall) && next().openCalArray(name, handle);
    if (open) {
        // Later calls carry only the handle, and this map gives them the array's name. The handle
        // is used only after a successful open.
        m_run.arrayNames[*handle] = name;
    }
    return open;
}

/// These operations have no result, so the module learns of a failure from the error queue.
bool FailingHost::arrayAccessWorks(const std::string& operation, int handle)
{
    const bool worked = works(operation + m_run.arrayNames[handle], Site::ArrayCall);
    if (!worked) {
        m_rig->backplane.errorQueues.push(-311, "Memory error");
    }
    return worked;
}

void FailingHost::readCalArrayValue(int handle, int index, double* value)
{
    // Only reads that come before the first write to the array are noted, so reading back one's
    // own values does not count as using the old ones.
    if (!m_run.arraysWritten.contains(m_run.arrayNames[handle])) {
        m_run.observed.arraysRead.insert(m_run.arrayNames[handle]);
    }
    // On failure the caller's value is left untouched, and the queued error is the only sign.
    if (arrayAccessWorks("read ", handle)) {
        next().readCalArrayValue(handle, index, value);
    }
}

void FailingHost::writeCalArrayValue(int handle, int index, const double* value)
{
    // Marked even if the write then fails, since the routine has tried to replace the old
    // contents.
    m_run.arraysWritten.insert(m_run.arrayNames[handle]);
    if (arrayAccessWorks("write ", handle)) {
        next().writeCalArrayValue(handle, index, value);
    }
}

void FailingHost::getCalArrayLength(int handle, int* count)
{
    if (arrayAccessWorks("length of ", handle)) {
        next().getCalArrayLength(handle, count);
    }
}

bool FailingHost::resizeCalArray(int handle, int count)
{
    // Unlike the read, write and length calls, this one returns its failure, so no error is
    // queued.
    return works("resize " + m_run.arrayNames[handle], Site::ArrayCall) && next().resizeCalArray(handle, count);
}

bool FailingHost::storeCalArrays()
{
    return works("store", Site::ArrayCall) && next().storeCalArrays();
}

// ---- The other calls that can fail ----------------------------------------------------------------------------------

bool FailingHost::setFlag(const char* name, const char* value)
{
    return works("setFlag") && next().setFlag(name, value);
}

bool FailingHost::presetInstrument()
{
    return works("presetInstrument") && next().presetInstrument();
}

bool FailingHost::getTestLimits(int number, int index, double* lower, double* upper)
{
    return works("getTestLimits") && next().getTestLimits(number, index, lower, upper);
}

bool FailingHost::connectRemote(RemoteInstrumentEnum device)
{
    return works("connectRemote") && next().connectRemote(device);
}

bool FailingHost::disconnectRemote(RemoteInstrumentEnum device)
{
    // A failed disconnect is not passed on, so the wrapped host still regards the device as it did
    // before. closeLogfile below works the same way.
    return works("disconnectRemote") && next().disconnectRemote(device);
}

bool FailingHost::openLogfile(const char* name, LogfileOpenModeEnum mode)
{
    return works("openLogfile") && next().openLogfile(name, mode);
}

int FailingHost::writeLogfile(const char* text)
{
    // This call reports through a number, so failure is -1 instead of false.
    return works("writeLogfile") ? next().writeLogfile(text) : -1;
}

bool FailingHost::closeLogfile()
{
    return works("closeLogfile") && next().closeLogfile();
}

/*
 * Plays the host from scripted data and records what the code under test does. Calls enter through
 * the tracer returned by fi(), which logs them and passes them to the private overrides here.
 * Those look up flags, limits, arrays and replies in the public members, which a test fills
 * beforehand and inspects afterwards. The three command channels share the send and read logic of
 * Channel.
 */
#include "tests/support/ScriptedHost.h"

#include "framework/utils/CalTestUtils.h"

#include <algorithm>
#include <cstring>
#include <tuple>

namespace {

/// Like a real host, leaves a text that fills the buffer unterminated.
int fill(char* buffer, int size, const std::string& text)
{
    // Copies at most size characters: "+0\n" into 4 bytes returns 3 and is terminated, into 3
    // bytes returns 3 and is not.
    const int count = static_cast<int>(text.copy(buffer, size));
    if (count < size) {
        buffer[count] = '\0';
    }
    return count;
}

} // namespace

bool ScriptedHost::Channel::send(const char* text, int length)
{
    const std::string command = length < 0 ? text : std::string(text, length);
    // Noted before the refusal check, so refused commands appear in both lists too.
    sent.push_back(command);
    transfers.push_back(std::to_string(timeoutMsec) + " ms: " + command);
    const auto begins = [&](const std::string& start) { return command.starts_with(start); };
    if (!reachable || std::any_of(refused.begin(), refused.end(), begins)) {
        return false;
    }
    // A command without a scripted reply leaves pending as it was, so an earlier unread reply can
    // still be read.
    if (auto& queue = replies[command]; !queue.empty()) {
        pending = queue.front();
        // The last reply stays in the queue: "1", "2" answers 1, 2, 2 and so on.
        if (queue.size() > 1) {
            queue.pop_front();
        }
    }
    return true;
}

int ScriptedHost::Channel::read(char* buffer, int size)
{
    transfers.push_back(std::to_string(timeoutMsec) + " ms: read " + std::to_string(size));
    // Reading empties pending, so any part beyond the buffer size is lost and a second read finds
    // no reply.
    return pending.empty() ? countWithoutReply : fill(buffer, size, std::exchange(pending, {}));
}

ScriptedHost::ScriptedHost() : m_tracer{*this, [this](const std::string& line) { calls.add(line); }}
{
    // Clears what an earlier test left behind before this host is installed.
    CalTestUtils::resetState();
    CalTestUtils::setFirmwareInterface(fi());
    // By default the source reports an empty error queue, so code that checks for errors after a
    // command carries on.
    source.replies["SYST:ERR:COUN?"] = {"+0\n"};
    source.replies["SYST:ERR?"] = {"+0,\"No error\"\n"};
}

ScriptedHost::~ScriptedHost()
{
    CalTestUtils::resetState();
}

void ScriptedHost::getFlag(const char* name, char* value, int size)
{
    // An unknown flag leaves the caller's buffer untouched.
    if (flags.contains(name)) {
        fill(value, size, flags[name]);
    }
}

bool ScriptedHost::setFlag(const char* name, const char* value)
{
    flags[name] = value;
    return true;
}

void ScriptedHost::getBoardId(const char*, char*, char*, char*, char* revision, char* id)
{
    // The caller's two buffers must hold at least 32 characters; the other fields are not written.
    fill(revision, 32, boardRevision);
    fill(id, 32, hardwareId);
}

void ScriptedHost::getMainFwRevision(char* letter, int* major, int* minor)
{
    *letter = firmwareLetter;
    *major = firmwareMajor;
    *minor = firmwareMinor;
}

void ScriptedHost::getInstrumentModel(char* model, int size)
{
    fill(model, size, "Scripted");
}

bool ScriptedHost::openCalArray(const char* name, int* handle)
{
    if (!arrays.contains(name)) {
        return false;
    }
    *handle = ++m_lastHandle;
    // Handles count up from 1 and are not reused, so a closed one makes array() throw instead of
    // reaching another array.
    openArrays[*handle] = name;
    return true;
}

bool ScriptedHost::resizeCalArray(int handle, int count)
{
    if (resizeWorks) {
        // Growing fills the new entries with 0.0; shrinking drops those at the end.
        array(handle).resize(count);
    }
    return resizeWorks;
}

bool ScriptedHost::getTestLimits(int number, int index, double* lower, double* upper)
{
    // Without a scripted row the two bounds keep the caller's values.
    const auto row = limits.find({number, index});
    if (row == limits.end()) {
        return false;
    }
    std::tie(*lower, *upper) = row->second;
    return true;
}

int ScriptedHost::writeLogfile(const char* text)
{
    log += text;
    return static_cast<int>(std::strlen(text));
}

void ScriptedHost::recordTestResult(const char* name, double value, double lower, double upper)
{
    records.push_back({name, value, lower, upper});
}

int ScriptedHost::promptOperator(const char* message, const char* b1, const char* b2, const char* b3, const char* b4,
                                 const char* b5)
{
    Prompt& prompt = prompts.emplace_back(Prompt{message, {}});
    for (const char* label : {b1, b2, b3, b4, b5}) {
        // Null labels become empty texts, so each recorded prompt has five entries.
        prompt.buttons.emplace_back(label != nullptr ? label : "");
    }
    if (answers.empty()) {
        return 1;
    }
    const int answer = answers.front();
    answers.pop_front();
    return answer;
}

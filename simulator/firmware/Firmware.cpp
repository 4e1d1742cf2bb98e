#include "simulator/firmware/Firmware.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace sim {
namespace {

/// Terminates the text only when there is room, and gives the bytes copied.
int copyOut(std::string_view text, char* buffer, int size)
{
    if (buffer == nullptr || size <= 0) {
        return 0;
    }
    const int count = static_cast<int>(text.copy(buffer, size));
    if (count < size) {
        buffer[count] = '\0';
    }
    return count;
}

std::string_view commandLine(const char* text, int length)
{
    return {text, length < 0 ? std::strlen(text) : strnlen(text, length)};
}

} // namespace

Firmware::Firmware(Instrument& instrument, FrontPanel& panel)
    : m_instrument{instrument}, m_backplane{instrument.backplane()}, m_panel{panel}
{
    for (const char* name : {"DiagRoutines", "FullAutomation", "InteractiveDebug", "LogSCPI", "StopOnFail",
                             "CalFlushOnFail", "LF Sensor Channel", "HF Sensor Channel", "Pretest", "DebugCalIq"}) {
        m_flags[name] = "OFF";
    }
    m_flags["LogfileEnable"] = "MEDIUM";
    addSystemCommands();
    addErrorQueueCommands();
    addAbortCommands();
}

RunResult Firmware::run(const std::function<int()>& perform)
{
    m_result = {};
    m_panel.forgetLastPrompt();
    const double start = m_backplane.seconds();

    m_result.returned = perform();

    m_result.instrumentSeconds = m_backplane.seconds() - start;
    m_abort = false;
    m_logs.close();
    if (const auto problem = m_logs.takeProblem()) {
        m_result.warnings.push_back(*problem);
    }
    for (const std::string& name : m_backplane.arrays.closeAll()) {
        m_backplane.complain("array '" + name + "' was left open");
    }
    if (m_result.verdicts.empty()) {
        m_backplane.complain("no verdict was reported");
    }
    m_result.complaints = m_backplane.takeComplaints();
    return std::exchange(m_result, {});
}

// ---- Modules, routines and their results ----------------------------------------------------------------------------

int Firmware::registerModule(CalTestModule* module)
{
    m_registration = {module, {}};
    return 1;
}

void Firmware::registerOperation(int number)
{
    m_registration.numbers.push_back(number);
}

void Firmware::operationStarted(int /*number*/)
{
    m_result.records.clear();
}

void Firmware::operationFinished(OperationStatusEnum status)
{
    m_result.verdicts.push_back(status);
}

bool Firmware::getTestLimits(int number, int index, double* lower, double* upper)
{
    const auto row = m_backplane.profile.limits.find({number, index});
    if (row == m_backplane.profile.limits.end()) {
        m_backplane.complain("the profile has no limits for record " + std::to_string(index));
        return false;
    }
    const auto [nominal, tolerance, scaled] = row->second;
    *lower = scaled ? nominal : nominal - tolerance;
    *upper = scaled ? tolerance : nominal + tolerance;
    m_limitsIndex = index;
    return true;
}

void Firmware::recordTestResult(const char* name, double value, double lower, double upper)
{
    m_result.records.push_back({m_limitsIndex, name, value, lower, upper});
}

void Firmware::writeResultText(const char* text)
{
    // Each text is a line of the report, whether or not it brings its own line end.
    m_result.report += text;
    if (!m_result.report.ends_with('\n')) {
        m_result.report += '\n';
    }
}

bool Firmware::openLogfile(const char* name, LogfileOpenModeEnum mode)
{
    return m_logs.open(name, mode == LOGFILE_APPEND);
}

int Firmware::writeLogfile(const char* text)
{
    return m_logs.write(text) ? static_cast<int>(std::strlen(text)) : 0;
}

bool Firmware::closeLogfile()
{
    return m_logs.close();
}

// ---- Flags and identity ---------------------------------------------------------------------------------------------

void Firmware::getFlag(const char* name, char* value, int size)
{
    if (const auto flag = m_flags.find(name); flag != m_flags.end()) {
        copyOut(flag->second, value, size);
    } else {
        m_backplane.complain(std::string{"unknown flag '"} + name + "'");
    }
}

bool Firmware::setFlag(const char* name, const char* value)
{
    const auto flag = m_flags.find(name);
    if (flag == m_flags.end()) {
        return false;
    }
    flag->second = value;
    return true;
}

void Firmware::reserved1()
{
    m_backplane.complain("a reserved operation was called");
}

void Firmware::reserved2()
{
    reserved1();
}

bool Firmware::isBoardPresent(const char* board)
{
    return m_backplane.profile.hasBoard(board);
}

void Firmware::getBoardId(const char* board, char* field1, char* field2, char* field3, char* revision, char* hardwareId)
{
    constexpr int kFieldSize = 32;
    const auto fitted = m_backplane.profile.boards.find(board);
    const bool present = fitted != m_backplane.profile.boards.end();
    for (char* field : {field1, field2, field3}) {
        copyOut("", field, kFieldSize);
    }
    copyOut(present ? std::to_string(fitted->second.revision) : "", revision, kFieldSize);
    copyOut(present ? std::to_string(fitted->second.hardwareId) : "", hardwareId, kFieldSize);
}

bool Firmware::isOptionInstalled(const char* code)
{
    return m_backplane.profile.options.contains(code);
}

void Firmware::getMainFwRevision(char* letter, int* major, int* minor)
{
    *letter = 'A';
    *major = 1;
    *minor = 86;
}

void Firmware::getInstrumentModel(char* model, int size)
{
    copyOut(m_backplane.profile.model, model, size);
}

// ---- The hardware ---------------------------------------------------------------------------------------------------

void Firmware::setLatch(const char* latch, uint32_t value)
{
    m_backplane.writeLatch(latch, value);
}

uint32_t Firmware::readLatch(const char* latch)
{
    return m_backplane.readLatch(latch);
}

double Firmware::readAbusPoint(const char* point, int averages, int periodUsec)
{
    m_backplane.wait(static_cast<int64_t>(averages) * periodUsec);
    return m_backplane.volts(point);
}

void Firmware::setOutputFrequency(double hz)
{
    m_backplane.setFrequency(hz);
}

void Firmware::setOutputPower(double dbm)
{
    m_backplane.setPower(dbm);
}

double Firmware::getOutputFrequency()
{
    return m_backplane.frequencyHz();
}

double Firmware::getOutputPower()
{
    return m_backplane.powerDbm();
}

void Firmware::setRfOutput(int on)
{
    m_backplane.setRfOn(on != 0);
}

int Firmware::getRfOutput()
{
    return m_backplane.rfOn() ? 1 : 0;
}

bool Firmware::presetInstrument()
{
    m_backplane.preset();
    return true;
}

void Firmware::delayMsec(int msec)
{
    m_backplane.wait(int64_t{1000} * msec);
}

int Firmware::getMsecClock()
{
    return static_cast<int>(m_backplane.microseconds() / 1000);
}

// ---- Command channels -----------------------------------------------------------------------------------------------

bool Firmware::sendScpi(const char* text, int length)
{
    const auto refusal = m_backplane.commands.execute(commandLine(text, length));
    if (refusal) {
        m_backplane.errorQueues.push(-100, "Command error");
        m_backplane.complain(*refusal);
    }
    return !refusal;
}

int Firmware::readScpi(char* buffer, int size)
{
    return copyOut(m_backplane.commands.takeReply(), buffer, size);
}

bool Firmware::connectRemote(RemoteInstrumentEnum device)
{
    m_channelOpen[device] = true;
    return connected(device) != nullptr;
}

bool Firmware::writeRemote(RemoteInstrumentEnum device, const char* text, int length)
{
    BenchInstrument* instrument = connected(device);
    if (instrument == nullptr) {
        return false;
    }
    // The bus delivers a line whether or not the instrument understands it.
    if (const auto refusal = instrument->commands.execute(commandLine(text, length))) {
        m_backplane.complain((device == REMOTE_POWER_METER ? "power meter: " : "spectrum analyzer: ") + *refusal);
    }
    return true;
}

int Firmware::readRemote(RemoteInstrumentEnum device, char* buffer, int size)
{
    BenchInstrument* instrument = connected(device);
    if (instrument == nullptr) {
        return -1;
    }
    const std::string reply = instrument->commands.takeReply();
    if (reply.empty()) {
        m_busError = BusError::Timeout;
    }
    return copyOut(reply, buffer, size);
}

void Firmware::setRemoteTimeout(RemoteInstrumentEnum /*device*/, int /*msec*/) {}

bool Firmware::disconnectRemote(RemoteInstrumentEnum device)
{
    return std::exchange(m_channelOpen[device], false);
}

BenchInstrument* Firmware::connected(RemoteInstrumentEnum device)
{
    BenchInstrument* instrument = m_instrument.bench(device);
    if (m_channelOpen[device] && instrument->plugged) {
        return instrument;
    }
    m_busError = m_channelOpen[device] ? BusError::IoError : BusError::InvalidLink;
    return nullptr;
}

// ---- The operator ---------------------------------------------------------------------------------------------------

int Firmware::promptOperator(const char* message, const char* button1, const char* button2, const char* button3,
                             const char* button4, const char* button5)
{
    const auto label = [](const char* text) { return text != nullptr ? text : ""; };
    const Prompt prompt{message, {label(button1), label(button2), label(button3), label(button4), label(button5)}};
    return m_panel.ask(prompt);
}

void Firmware::setProgress(int percent)
{
    m_panel.showProgress(percent);
}

} // namespace sim

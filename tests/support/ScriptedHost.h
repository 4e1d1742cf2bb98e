#pragma once

#include "framework/host/FirmwareInterface.h"
#include "simulator/firmware/TracingHost.h"
#include "tests/support/CallLog.h"

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

/// A host without an instrument, for tests of code that is linked into the test program. It answers from its public
/// members and keeps what it is told. While it lives it is the host of CalTestUtils, whose state starts afresh.
class ScriptedHost : private FirmwareInterface {
public:
    /// A command channel: the instrument's own parser or a bench instrument.
    struct Channel {
        /// The replies to each command, in turn; the last one repeats. An empty text is no reply.
        std::map<std::string, std::deque<std::string>> replies;
        /// Commands that start with one of these are refused.
        std::vector<std::string> refused;
        bool reachable = true;
        int countWithoutReply = 0;

        std::vector<std::string> sent;
        std::string pending;
        /// Each line sent, or "read SIZE", after the time-out that the host had been given for it: "5000 ms: INIT1".
        std::vector<std::string> transfers;
        int timeoutMsec = 0;

        bool send(const char* text, int length);
        int read(char* buffer, int size);
    };

    struct Record {
        std::string name;
        double value;
        double lower;
        double upper;
    };

    struct Prompt {
        std::string message;
        std::vector<std::string> buttons; ///< five, empty where there is none
    };

    ScriptedHost();
    ~ScriptedHost();
    ScriptedHost(const ScriptedHost&) = delete;
    ScriptedHost& operator=(const ScriptedHost&) = delete;

    /// The service object to hand to the code under test.
    FirmwareInterface* fi() { return &m_tracer; }

    // The script.
    std::map<std::string, std::string> flags{{"LogfileEnable", "HIGH"}};
    std::map<std::string, uint32_t> latches;
    std::map<std::string, std::function<double()>> points; ///< any other point reads 0 V
    std::map<std::pair<int, int>, std::pair<double, double>> limits;
    std::map<std::string, std::vector<double>> arrays;
    std::set<std::string> boards;
    std::set<std::string> options;
    std::string hardwareId = "5";
    std::string boardRevision = "1";
    char firmwareLetter = 'A';
    int firmwareMajor = 1;
    int firmwareMinor = 86;
    std::deque<int> answers; ///< to the prompts in turn; then button 1
    bool storeWorks = true;
    bool resizeWorks = true;
    bool logOpens = true;
    Channel source;
    Channel meter;
    Channel analyzer;

    // What happened.
    CallLog calls;
    std::string log;
    std::string report;
    std::vector<Record> records;
    std::vector<Prompt> prompts;
    std::vector<OperationStatusEnum> verdicts;
    std::map<int, std::string> openArrays;
    double frequencyHz = 1e9;
    double powerDbm = 0.0;
    int rfOutput = 0;
    int clockMsec = 0;

private:
    Channel& channel(RemoteInstrumentEnum device) { return device == REMOTE_POWER_METER ? meter : analyzer; }
    std::vector<double>& array(int handle) { return arrays.at(openArrays.at(handle)); }

    int registerModule(CalTestModule*) override { return 1; }
    void registerOperation(int) override {}
    void operationStarted(int) override {}
    void operationFinished(OperationStatusEnum status) override { verdicts.push_back(status); }
    void getFlag(const char* name, char* value, int size) override;
    void reserved1() override {}
    bool setFlag(const char* name, const char* value) override;
    void reserved2() override {}
    void setLatch(const char* latch, uint32_t value) override { latches[latch] = value; }
    uint32_t readLatch(const char* latch) override { return latches.contains(latch) ? latches[latch] : 0; }
    double readAbusPoint(const char* point, int, int) override { return points.contains(point) ? points[point]() : 0; }
    void setOutputFrequency(double hz) override { frequencyHz = hz; }
    void setOutputPower(double dbm) override { powerDbm = dbm; }
    double getOutputFrequency() override { return frequencyHz; }
    double getOutputPower() override { return powerDbm; }
    void setRfOutput(int on) override { rfOutput = on; }
    int getRfOutput() override { return rfOutput; }
    bool presetInstrument() override { return true; }
    bool sendScpi(const char* text, int length) override { return source.send(text, length); }
    int readScpi(char* buffer, int size) override { return source.read(buffer, size); }
    bool isBoardPresent(const char* board) override { return boards.contains(board); }
    void getBoardId(const char*, char*, char*, char*, char* revision, char* id) override;
    bool isOptionInstalled(const char* code) override { return options.contains(code); }
    void getMainFwRevision(char* letter, int* major, int* minor) override;
    void getInstrumentModel(char* model, int size) override;
    bool openCalArray(const char* name, int* handle) override;
    void readCalArrayValue(int handle, int index, double* value) override { *value = array(handle).at(index); }
    void writeCalArrayValue(int handle, int index, const double* value) override { array(handle).at(index) = *value; }
    bool resizeCalArray(int handle, int count) override;
    void getCalArrayLength(int handle, int* count) override { *count = static_cast<int>(array(handle).size()); }
    void closeCalArray(int* handle) override { openArrays.erase(std::exchange(*handle, 0)); }
    bool storeCalArrays() override { return storeWorks; }
    bool getTestLimits(int number, int index, double* lower, double* upper) override;
    bool connectRemote(RemoteInstrumentEnum device) override { return channel(device).reachable; }
    bool writeRemote(RemoteInstrumentEnum to, const char* text, int size) override
    {
        return channel(to).send(text, size);
    }
    int readRemote(RemoteInstrumentEnum from, char* buffer, int size) override
    {
        return channel(from).read(buffer, size);
    }
    void setRemoteTimeout(RemoteInstrumentEnum device, int msec) override { channel(device).timeoutMsec = msec; }
    bool disconnectRemote(RemoteInstrumentEnum device) override { return channel(device).reachable; }
    bool openLogfile(const char*, LogfileOpenModeEnum) override { return logOpens; }
    int writeLogfile(const char* text) override;
    bool closeLogfile() override { return true; }
    void writeResultText(const char* text) override { report += text; }
    void recordTestResult(const char* name, double value, double lower, double upper) override;
    int promptOperator(const char* message, const char* b1, const char* b2, const char* b3, const char* b4,
                       const char* b5) override;
    void setProgress(int) override {}
    void delayMsec(int msec) override { clockMsec += msec; }
    int getMsecClock() override { return clockMsec; }

    sim::TracingHost m_tracer;
    int m_lastHandle = 0;
};

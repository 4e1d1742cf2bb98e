#pragma once

#include "framework/host/FirmwareInterface.h"
#include "simulator/circuits/Instrument.h"
#include "simulator/firmware/FrontPanel.h"
#include "simulator/firmware/LogFolder.h"
#include "simulator/firmware/RunResult.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace sim {

/// The service object: what a module sees of the simulated instrument.
class Firmware final : public FirmwareInterface {
public:
    Firmware(Instrument& instrument, FrontPanel& panel);

    /// Until this is called, logs are accepted and dropped. Throws InputError.
    void keepLogsIn(const std::filesystem::path& folder) { m_logs = LogFolder{folder}; }

    /// What a module handed over while it was loaded.
    struct Registration {
        CalTestModule* module = nullptr;
        std::vector<int> numbers;
    };
    Registration& registration() { return m_registration; }

    /// Calls `perform`, which runs one routine, and collects what it reports and what it gets wrong.
    RunResult run(const std::function<int()>& perform);

    int registerModule(CalTestModule* module) override;
    void registerOperation(int number) override;
    void operationStarted(int number) override;
    void operationFinished(OperationStatusEnum status) override;
    void getFlag(const char* name, char* value, int size) override;
    void reserved1() override;
    bool setFlag(const char* name, const char* value) override;
    void reserved2() override;
    void setLatch(const char* latch, uint32_t value) override;
    uint32_t readLatch(const char* latch) override;
    double readAbusPoint(const char* point, int averages, int periodUsec) override;
    void setOutputFrequency(double hz) override;
    void setOutputPower(double dbm) override;
    double getOutputFrequency() override;
    double getOutputPower() override;
    void setRfOutput(int on) override;
    int getRfOutput() override;
    bool presetInstrument() override;
    bool sendScpi(const char* text, int length) override;
    int readScpi(char* buffer, int size) override;
    bool isBoardPresent(const char* board) override;
    void getBoardId(const char* board, char* field1, char* field2, char* field3, char* revision,
                    char* hardwareId) override;
    bool isOptionInstalled(const char* code) override;
    void getMainFwRevision(char* letter, int* major, int* minor) override;
    void getInstrumentModel(char* model, int size) override;
    bool openCalArray(const char* name, int* handle) override;
    void readCalArrayValue(int handle, int index, double* value) override;
    void writeCalArrayValue(int handle, int index, const double* value) override;
    bool resizeCalArray(int handle, int count) override;
    void getCalArrayLength(int handle, int* count) override;
    void closeCalArray(int* handle) override;
    bool storeCalArrays() override;
    bool getTestLimits(int number, int index, double* lower, double* upper) override;
    bool connectRemote(RemoteInstrumentEnum device) override;
    bool writeRemote(RemoteInstrumentEnum device, const char* text, int length) override;
    int readRemote(RemoteInstrumentEnum device, char* buffer, int size) override;
    void setRemoteTimeout(RemoteInstrumentEnum device, int msec) override;
    bool disconnectRemote(RemoteInstrumentEnum device) override;
    bool openLogfile(const char* name, LogfileOpenModeEnum mode) override;
    int writeLogfile(const char* text) override;
    bool closeLogfile() override;
    void writeResultText(const char* text) override;
    void recordTestResult(const char* name, double value, double lower, double upper) override;
    int promptOperator(const char* message, const char* button1, const char* button2, const char* button3,
                       const char* button4, const char* button5) override;
    void setProgress(int percent) override;
    void delayMsec(int msec) override;
    int getMsecClock() override;

private:
    /// The VXI-11 device error codes.
    enum class BusError { None = 0, InvalidLink = 4, Timeout = 15, IoError = 17 };

    void addSystemCommands();
    void addErrorQueueCommands();
    void addAbortCommands();
    BenchInstrument* connected(RemoteInstrumentEnum device);

    Instrument& m_instrument;
    Backplane& m_backplane;
    FrontPanel& m_panel;
    LogFolder m_logs;
    Registration m_registration;
    std::map<std::string, std::string, std::less<>> m_flags;
    std::map<RemoteInstrumentEnum, bool> m_channelOpen;
    BusError m_busError = BusError::None; ///< the last one
    RunResult m_result;
    int m_limitsIndex = 0;
    bool m_abort = false;
};

} // namespace sim

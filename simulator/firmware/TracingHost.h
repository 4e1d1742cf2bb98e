/*
 * Declares a host that stands between a module and the host that really serves it, so that their
 * exchange can be followed without a change to either. To the module it is a FirmwareInterface
 * like any other; each override hands the call to the wrapped host and a line of text to the sink.
 * It keeps nothing from one call to the next, so handles, flags and settings live in the wrapped
 * host alone.
 */
#pragma once

#include "framework/host/FirmwareInterface.h"

#include <functional>
#include <string>

namespace sim {

/// Passes every call on to another host and describes it in one line, such as
///     readAbusPoint("RF: ALC_TC", 1024, 20) -> 0.27
/// After the arrow come the result and what the host wrote through pointers. A buffer argument is left out.
class TracingHost final : public FirmwareInterface {
public:
    using Sink = std::function<void(const std::string& line)>;

    // The host is held by reference and not owned, so it must outlive this object, as must
    // whatever the sink refers to. The sink must hold a function: calling an empty std::function
    // throws.
    TracingHost(FirmwareInterface& host, Sink sink) : m_host{host}, m_sink{std::move(sink)} {}

    // The wrapped host receives the module's own pointer, so what it calls on the module does not
    // pass through here and leaves no line.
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
    /// Forwards a call whose arguments are all inputs.
    template <class Result, class... Arguments>
    Result pass(const char* name, Result (FirmwareInterface::*operation)(Arguments...), Arguments... arguments);

    FirmwareInterface& m_host;
    // Runs inside the module's call, before control returns to the module. An exception from it
    // reaches the module, and where the line follows the host's work, that work is already done.
    Sink m_sink;
};

} // namespace sim

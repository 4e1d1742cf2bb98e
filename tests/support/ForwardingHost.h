/*
 * Relays the whole firmware interface to another host, so that code holding one host pointer can
 * have its calls observed or redirected. Each override fetches its target through next() and hands
 * over the arguments and any result unchanged. The target is looked up anew at each call, which
 * lets forwardTo() switch it between calls. A subclass can override a single call, or next()
 * itself to act on all those that are passed on.
 */
#pragma once

#include "framework/host/FirmwareInterface.h"

/// Passes every call on to another host. A subclass overrides the calls that it wants to watch or spoil.
class ForwardingHost : public FirmwareInterface {
public:
    // Stores the pointer without taking ownership. It must be non-null by the first call, since
    // next() dereferences it, and the host must outlive its use here.
    explicit ForwardingHost(FirmwareInterface* next) : m_next{next} {}
    // Virtual, so that deleting through a ForwardingHost pointer also destroys the subclass. The
    // target is left alone.
    virtual ~ForwardingHost() = default;

    // Takes effect from the next call, while callers keep the pointer they already have.
    // Rig::trace() relies on this to slip its tracer in behind modules that are already loaded.
    void forwardTo(FirmwareInterface& next) { m_next = &next; }

    // The module is registered with the target itself, so a later forwardTo() does not register it
    // again with the new one.
    int registerModule(CalTestModule* module) override { return next().registerModule(module); }
    void registerOperation(int number) override { next().registerOperation(number); }
    void operationStarted(int number) override { next().operationStarted(number); }
    void operationFinished(OperationStatusEnum status) override { next().operationFinished(status); }
    // The target writes straight into the caller's buffer. Nothing is cleared or terminated here,
    // so what the caller finds for an unknown flag depends on the target.
    void getFlag(const char* name, char* value, int size) override { next().getFlag(name, value, size); }
    void reserved1() override { next().reserved1(); }
    bool setFlag(const char* name, const char* value) override { return next().setFlag(name, value); }
    void reserved2() override { next().reserved2(); }
    void setLatch(const char* latch, uint32_t value) override { next().setLatch(latch, value); }
    uint32_t readLatch(const char* latch) override { return next().readLatch(latch); }
    double readAbusPoint(const char* point, int averages, int periodUsec) override
    {
        return next().readAbusPoint(point, averages, periodUsec);
    }
    void setOutputFrequency(double hz) override { next().setOutputFrequency(hz); }
    void setOutputPower(double dbm) override { next().setOutputPower(dbm); }
    double getOutputFrequency() override { return next().getOutputFrequency(); }
    double getOutputPower() override { return next().getOutputPower(); }
    void setRfOutput(int on) override { next().setRfOutput(on); }
    int getRfOutput() override { return next().getRfOutput(); }
    bool presetInstrument() override { return next().presetInstrument(); }
    // The length goes on as given, even a negative one, which ScriptedHost takes to mean a
    // null-terminated text.
    bool sendScpi(const char* text, int length) override { return next().sendScpi(text, length); }
    int readScpi(char* buffer, int size) override { return next().readScpi(buffer, size); }
    bool isBoardPresent(const char* board) override { return next().isBoardPresent(board); }
    void getBoardId(const char* board, char* field1, char* field2, char* field3, char* revision,
                    char* hardwareId) override
    {
        next().getBoardId(board, field1, field2, field3, revision, hardwareId);
    }
    bool isOptionInstalled(const char* code) override { return next().isOptionInstalled(code); }
    void getMainFwRevision(char* letter, int* major, int* minor) override
    {
        next().getMainFwRevision(letter, major, minor);
    }
    void getInstrumentModel(char* model, int size) override { next().getInstrumentModel(model, size); }
    // Handles belong to the host that opened them. After a forwardTo() an open handle goes to the
    // new target, which must recognise it.
    bool openCalArray(const char* name, int* handle) override { return next().openCalArray(name, handle); }
    void readCalArrayValue(int handle, int index, double* value) override
    {
        next().readCalArrayValue(handle, index, value);
    }
    void writeCalArrayValue(int handle, int index, const double* value) override
    {
        next().writeCalArrayValue(handle, index, value);
    }
    bool resizeCalArray(int handle, int count) override { return next().resizeCalArray(handle, count); }
    void getCalArrayLength(int handle, int* count) override { next().getCalArrayLength(handle, count); }
    void closeCalArray(int* handle) override { next().closeCalArray(handle); }
    bool storeCalArrays() override { return next().storeCalArrays(); }
    bool getTestLimits(int number, int index, double* lower, double* upper) override
    {
        return next().getTestLimits(number, index, lower, upper);
    }
    bool connectRemote(RemoteInstrumentEnum device) override { return next().connectRemote(device); }
    bool writeRemote(RemoteInstrumentEnum device, const char* text, int length) override
    {
        return next().writeRemote(device, text, length);
    }
    int readRemote(RemoteInstrumentEnum device, char* buffer, int size) override
    {
        return next().readRemote(device, buffer, size);
    }
    void setRemoteTimeout(RemoteInstrumentEnum device, int msec) override { next().setRemoteTimeout(device, msec); }
    bool disconnectRemote(RemoteInstrumentEnum device) override { return next().disconnectRemote(device); }
    bool openLogfile(const char* name, LogfileOpenModeEnum mode) override { return next().openLogfile(name, mode); }
    int writeLogfile(const char* text) override { return next().writeLogfile(text); }
    bool closeLogfile() override { return next().closeLogfile(); }
    void writeResultText(const char* text) override { next().writeResultText(text); }
    void recordTestResult(const char* name, double value, double lower, double upper) override
    {
        next().recordTestResult(name, value, lower, upper);
    }
    // Null labels are passed on as they are; ScriptedHost, for one, records them as empty texts.
    int promptOperator(const char* message, const char* button1, const char* button2, const char* button3,
                       const char* button4, const char* button5) override
    {
        return next().promptOperator(message, button1, button2, button3, button4, button5);
    }
    void setProgress(int percent) override { next().setProgress(percent); }
    // Delay and clock go to the same target. A subclass that replaces one should consider the
    // other, because a host such as ScriptedHost advances its clock only through the delay.
    void delayMsec(int msec) override { next().delayMsec(msec); }
    int getMsecClock() override { return next().getMsecClock(); }

protected:
    /// Called once for every call that is passed on.
    virtual FirmwareInterface& next() { return *m_next; }

private:
    // Not owned. Overrides reach it through next(), so that a subclass that replaces next() sees
    // them all.
    FirmwareInterface* m_next;
};

#pragma once

#include "framework/host/HostTypes.h"

#include <cstdint>

class CalTestModule;

/// The host's service object: all that a module can see of the instrument.
/// The order of the virtual operations is part of the binary contract.
class FirmwareInterface {
public:
    /// Exported by the host program; a module imports nothing else from it.
    [[gnu::visibility("default")]] static FirmwareInterface* Acquire();
    [[gnu::visibility("default")]] static int Release(FirmwareInterface* fi);

    // Modules and routines. A routine may announce its start twice.
    virtual int registerModule(CalTestModule* module) = 0;
    virtual void registerOperation(int number) = 0;
    virtual void operationStarted(int number) = 0;
    virtual void operationFinished(OperationStatusEnum status) = 0;

    // Diagnostic flags, as text. A flag that the host does not have leaves the buffer alone.
    virtual void getFlag(const char* name, char* value, int size) = 0;
    virtual void reserved1() = 0;
    virtual bool setFlag(const char* name, const char* value) = 0;
    virtual void reserved2() = 0;

    // Latches and analog test points (volts).
    virtual void setLatch(const char* latch, uint32_t value) = 0;
    virtual uint32_t readLatch(const char* latch) = 0;
    virtual double readAbusPoint(const char* point, int averages, int periodUsec) = 0;

    // The RF output.
    virtual void setOutputFrequency(double hz) = 0;
    virtual void setOutputPower(double dbm) = 0;
    virtual double getOutputFrequency() = 0;
    virtual double getOutputPower() = 0;
    virtual void setRfOutput(int on) = 0;
    virtual int getRfOutput() = 0;
    virtual bool presetInstrument() = 0;

    // The instrument's own command parser. A length of -1 sends the whole text. A read gives the byte count, above 0
    // when a reply came, and need not terminate the buffer.
    virtual bool sendScpi(const char* text, int length) = 0;
    virtual int readScpi(char* buffer, int size) = 0;

    // What is fitted. A board's five fields hold 32 bytes each; a null one is not wanted.
    virtual bool isBoardPresent(const char* board) = 0;
    virtual void getBoardId(const char* board, char* field1, char* field2, char* field3, char* revision,
                            char* hardwareId) = 0;
    virtual bool isOptionInstalled(const char* code) = 0;
    virtual void getMainFwRevision(char* letter, int* major, int* minor) = 0;
    virtual void getInstrumentModel(char* model, int size) = 0;

    // Calibration arrays. Writes reach the RAM copy; a failed access shows only in the error queue.
    virtual bool openCalArray(const char* name, int* handle) = 0;
    virtual void readCalArrayValue(int handle, int index, double* value) = 0;
    virtual void writeCalArrayValue(int handle, int index, const double* value) = 0;
    virtual bool resizeCalArray(int handle, int count) = 0;
    virtual void getCalArrayLength(int handle, int* count) = 0;
    virtual void closeCalArray(int* handle) = 0;
    virtual bool storeCalArrays() = 0;

    // The limits of one record; false when the host has none.
    virtual bool getTestLimits(int number, int index, double* lower, double* upper) = 0;

    // Bench instruments; lengths and counts as for the command parser.
    virtual bool connectRemote(RemoteInstrumentEnum device) = 0;
    virtual bool writeRemote(RemoteInstrumentEnum device, const char* text, int length) = 0;
    virtual int readRemote(RemoteInstrumentEnum device, char* buffer, int size) = 0;
    virtual void setRemoteTimeout(RemoteInstrumentEnum device, int msec) = 0;
    virtual bool disconnectRemote(RemoteInstrumentEnum device) = 0;

    // The one open log file, the result report and the result records.
    virtual bool openLogfile(const char* name, LogfileOpenModeEnum mode) = 0;
    virtual int writeLogfile(const char* text) = 0;
    virtual bool closeLogfile() = 0;
    virtual void writeResultText(const char* text) = 0;
    virtual void recordTestResult(const char* name, double value, double lower, double upper) = 0;

    // The operator. A null or empty label leaves its button out; the result is the button's position, 1 to 5.
    virtual int promptOperator(const char* message, const char* button1, const char* button2, const char* button3,
                               const char* button4, const char* button5) = 0;
    virtual void setProgress(int percent) = 0;

    // Time.
    virtual void delayMsec(int msec) = 0;
    virtual int getMsecClock() = 0;

protected:
    ~FirmwareInterface() = default;
};

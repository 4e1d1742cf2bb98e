#pragma once

/// The outcome that a routine reports to the host.
enum OperationStatusEnum : int {
    OPERATION_PASSED = 0,
    OPERATION_FAILED = 1,
    OPERATION_ABORTED = 5,
};

/// The bench instruments that the host can reach.
enum RemoteInstrumentEnum : int {
    REMOTE_POWER_METER = 0,
    REMOTE_SPEC_ANALYZER = 1,
};

enum LogfileOpenModeEnum : int {
    LOGFILE_NEW = 0,
    LOGFILE_APPEND = 1,
};

/// The kind of operation that the host asks a module to register. Both modules ignore it.
enum OperationType : int {};

/// What the host must do to recover the instrument after a routine.
enum OperationRecover : int {
    RECOVER_NONE = 0,
};

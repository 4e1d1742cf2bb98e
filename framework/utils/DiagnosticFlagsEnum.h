#pragma once

/// The value of a host flag, whose text is the same word. LOW, MEDIUM and HIGH are also the levels of a log line:
/// LOW for verdicts, errors and banners, MEDIUM for a routine's ordinary lines, HIGH for detail.
enum DiagnosticFlagsEnum : int { OFF, ON, LOW, MEDIUM, HIGH, A, B };

/// The host flags that the framework may read and write.
namespace flag {
inline constexpr const char* DiagRoutines = "DiagRoutines";
inline constexpr const char* FullAutomation = "FullAutomation";
inline constexpr const char* InteractiveDebug = "InteractiveDebug";
inline constexpr const char* LogfileEnable = "LogfileEnable";
inline constexpr const char* LogSCPI = "LogSCPI";
inline constexpr const char* StopOnFail = "StopOnFail";
inline constexpr const char* CalFlushOnFail = "CalFlushOnFail";
inline constexpr const char* LfSensorChannel = "LF Sensor Channel";
inline constexpr const char* HfSensorChannel = "HF Sensor Channel";
} // namespace flag

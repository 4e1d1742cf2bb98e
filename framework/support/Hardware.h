#pragma once

#include "framework/host/FirmwareInterface.h"

#include <cstdint>
#include <initializer_list>
#include <span>

/// The samples that the host averages into one reading. A type of its own, so that it cannot stand for the period.
enum class Averages : int {};

/// The time between two samples.
enum class PeriodUsec : int {};

struct Sampling {
    Averages averages;
    PeriodUsec period;
};

inline constexpr Sampling kStandardSampling{Averages{1024}, PeriodUsec{20}};

/// Reads an analog test point, in volts.
double readPoint(FirmwareInterface& fi, const char* point, Sampling sampling = kStandardSampling);

struct LatchWrite {
    const char* latch;
    int64_t value; ///< wide enough for a signed code and for an unsigned word
};

/// Writes the latches in the order given.
void setLatches(FirmwareInterface& fi, std::span<const LatchWrite> writes);
void setLatches(FirmwareInterface& fi, std::initializer_list<LatchWrite> writes);

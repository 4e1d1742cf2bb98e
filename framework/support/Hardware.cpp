#include "framework/support/Hardware.h"

double readPoint(FirmwareInterface& fi, const char* point, Sampling sampling)
{
    return fi.readAbusPoint(point, static_cast<int>(sampling.averages), static_cast<int>(sampling.period));
}

void setLatches(FirmwareInterface& fi, std::span<const LatchWrite> writes)
{
    for (const auto& [latch, value] : writes) {
        fi.setLatch(latch, static_cast<uint32_t>(value));
    }
}

void setLatches(FirmwareInterface& fi, std::initializer_list<LatchWrite> writes)
{
    setLatches(fi, std::span{writes.begin(), writes.size()});
}

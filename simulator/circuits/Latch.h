#pragma once

#include "simulator/circuits/Event.h"

#include <cstdint>
#include <optional>

namespace sim {

/// A hardware register. Bits beyond its width are lost.
class Latch {
public:
    Latch(int bits, uint32_t presetValue)
        : m_mask{UINT32_MAX >> (32 - bits)}, m_presetValue{presetValue}, m_value{presetValue}
    {}

    uint32_t value() const { return m_stuckAt.value_or(m_value) & m_mask; }
    /// The value as a number to compute with.
    double code() const { return value(); }
    bool isSet() const { return value() != 0; }

    void write(uint32_t value)
    {
        changing.fire();
        m_value = value;
        written.fire();
    }

    void preset() { write(m_presetValue); }

    /// Breaks the latch: from now on the host and the circuits see this value.
    void stick(uint32_t value)
    {
        m_stuckAt = value;
        written.fire();
    }

    Event<> changing; ///< just before a write, while the circuits still have their old state
    Event<> written;

private:
    uint32_t m_mask;
    uint32_t m_presetValue;
    uint32_t m_value;
    std::optional<uint32_t> m_stuckAt;
};

} // namespace sim

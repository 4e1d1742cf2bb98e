#pragma once

#include "simulator/circuits/Backplane.h"

#include <vector>

namespace sim {

/// The JTAG chain through the fitted boards, as far as shifting out its identification codes.
class JtagChain {
public:
    explicit JtagChain(Backplane& backplane);

    std::vector<uint32_t> devices; ///< nearest to the chain's output first

private:
    std::string shiftOutCode();

    std::size_t m_next = SIZE_MAX; ///< nothing shifts out until the chain has been reset
};

} // namespace sim

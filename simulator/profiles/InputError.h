#pragma once

#include <stdexcept>

namespace sim {

/// Something that the user gave us is wrong. The message is one line that says what and where.
struct InputError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

} // namespace sim

#pragma once

#include "framework/support/ScopeGuard.h"

#include <utility>

/// Runs a step when its scope ends, on every path.
template <class Step>
class [[nodiscard]] Finally : ScopeGuard {
public:
    explicit Finally(Step step) : m_step{std::move(step)} {}
    ~Finally() { m_step(); }

private:
    Step m_step;
};

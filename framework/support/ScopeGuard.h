#pragma once

/// Base of the scope guards: a copy would put things back twice.
class ScopeGuard {
public:
    ScopeGuard(const ScopeGuard&) = delete;
    ScopeGuard& operator=(const ScopeGuard&) = delete;

protected:
    ScopeGuard() = default;
    ~ScopeGuard() = default;
};

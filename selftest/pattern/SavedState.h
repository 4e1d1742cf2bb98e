#pragma once

#include "framework/host/FirmwareInterface.h"
#include "framework/support/ScopeGuard.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>

// Guards that put back what a self-test changes. Several in one scope restore in the reverse of the order in which
// they saved; SavedInOrder is for the tests that need it the other way round.

/// A test's `latchList`: a view of a constant std::array of latch names that is known to fit SavedLatches.
class LatchList {
public:
    static constexpr std::size_t kCapacity = 40;

    template <std::size_t Count>
    constexpr LatchList(const std::array<const char*, Count>& names) : m_names{names}
    {
        static_assert(Count <= kCapacity);
    }

    std::span<const char* const> names() const { return m_names; }

private:
    std::span<const char* const> m_names;
};

/// One list followed by another, for the tests whose lists share a part.
template <std::size_t First, std::size_t Second>
constexpr auto joinLatches(const std::array<const char*, First>& first, const std::array<const char*, Second>& second)
{
    std::array<const char*, First + Second> joined{};
    std::copy(second.begin(), second.end(), std::copy(first.begin(), first.end(), joined.begin()));
    return joined;
}

/// Reads the latches in list order and writes them back in reverse.
class [[nodiscard]] SavedLatches : ScopeGuard {
public:
    explicit SavedLatches(LatchList latchList);
    ~SavedLatches();

    /// Nothing is written back: for a test that ends before it has changed anything.
    void dismiss() { m_dismissed = true; }

private:
    LatchList m_latchList;
    std::array<uint32_t, LatchList::kCapacity> m_latchValues{};
    bool m_dismissed = false;
};

class [[nodiscard]] SavedFrequency : ScopeGuard {
public:
    explicit SavedFrequency(FirmwareInterface& fi) : m_fi{fi}, m_hz{fi.getOutputFrequency()} {}
    ~SavedFrequency() { m_fi.setOutputFrequency(m_hz); }

private:
    FirmwareInterface& m_fi;
    double m_hz;
};

/// Two guards, of which First both saves first and restores first:
///     const SavedInOrder<SavedFrequency, SavedLatches> saved{*m_fi, latchList};
template <class First, class Second>
class [[nodiscard]] SavedInOrder {
public:
    template <class FirstArgument, class SecondArgument>
    SavedInOrder(FirstArgument& first, SecondArgument& second) : m_first{first}
    {
        m_second.emplace(second);
    }

private:
    std::optional<Second> m_second; // declared ahead of m_first, so that it outlives it
    First m_first;
};

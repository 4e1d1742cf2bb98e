#pragma once

#include "framework/support/Text.h"

#include <array>
#include <span>

/// An adjustment's working copy of one calibration array, whatever its capacity. Declare a CalArray<Capacity>.
///
/// Whatever returns false has logged why. A read that fails leaves the array empty and all zeros, and an empty array
/// is never written, so data that did not arrive cannot replace stored data.
class CalArrayBase {
public:
    enum class Resize : bool { No, Yes };

    CalArrayBase(const CalArrayBase&) = delete;
    CalArrayBase& operator=(const CalArrayBase&) = delete;

    /// Fails when the array cannot be read, is empty, does not fit or holds a value that is not finite.
    [[nodiscard]] bool read() { return readAtLeast(1); }
    [[nodiscard]] bool readAtLeast(int length);
    [[nodiscard]] bool readExactly(int length);
    /// Also fails when the array is shorter than the index that it goes with.
    [[nodiscard]] bool readAlong(const CalArrayBase& index) { return readAtLeast(index.size()); }
    /// The same, but lets values that are not finite through, for a caller that replaces them.
    [[nodiscard]] bool readForRepair(const CalArrayBase& index);
    /// Reads an array of kHz and holds it in Hz. It cannot then be written back.
    [[nodiscard]] bool readFrequencies(int shortest = 1);

    /// Writes size() elements to the host's RAM copy.
    [[nodiscard]] bool write(Resize resize = Resize::No) const;

    /// For an array that is computed rather than read. These fail, changing nothing, beyond the capacity.
    [[nodiscard]] bool setSize(int length);
    [[nodiscard]] bool append(double value);

    const char* name() const { return m_name.c_str(); }
    int size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    int capacity() const { return static_cast<int>(m_storage.size()); }

    /// Any element below the capacity.
    double& operator[](int index) { return m_storage[index]; }
    double operator[](int index) const { return m_storage[index]; }

    /// The first size() elements.
    std::span<double> values() { return m_storage.first(m_size); }
    std::span<const double> values() const { return m_storage.first(m_size); }

protected:
    CalArrayBase(const char* name, std::span<double> storage);
    ~CalArrayBase() = default;

private:
    enum class Values : bool { Finite, Any };

    bool readBetween(int shortest, int longest, Values admitted = Values::Finite);
    bool isUsable(int shortest, int longest, Values admitted) const;

    Text<64> m_name;
    std::span<double> m_storage;
    int m_size = 0;
    bool m_inHz = false;
};

/// A base of CalArray, so that the elements exist before CalArrayBase is given them.
template <int Capacity>
struct CalArrayStorage {
    std::array<double, Capacity> elements{};
};

/// Starts empty and all zeros. The name is copied. The host's arrays can be read into a capacity of at most 2000.
template <int Capacity>
class CalArray : CalArrayStorage<Capacity>, public CalArrayBase {
public:
    explicit CalArray(const char* name) : CalArrayBase{name, this->elements} {}
};

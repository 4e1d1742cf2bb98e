#pragma once

#include <span>
#include <vector>

/// Doubles on the heap, zeroed, followed by one element of guard text that shows a write past the end.
class SmartDoubleArray {
public:
    /// With its terminator it fills one element.
    static constexpr char VALID_BUF_VALUE[sizeof(double)] = "GUARDED";

    explicit SmartDoubleArray(unsigned int n);
    ~SmartDoubleArray();

    SmartDoubleArray(const SmartDoubleArray&) = delete;
    SmartDoubleArray& operator=(const SmartDoubleArray&) = delete;

    operator double*() { return m_data.data(); }
    std::span<double> values() { return {m_data.data(), getCount()}; }
    unsigned int getCount() const { return static_cast<unsigned int>(m_data.size() - 1); }

    /// False once the guard has been overwritten.
    bool checkValid() const;
    /// A place for a breakpoint.
    void reportError() const {}

private:
    std::vector<double> m_data;
};

#pragma once

#include "selftest/pattern/Interrupts.h"
#include "selftest/pattern/SavedState.h"

// What the tests of the reference loop share. The loop locks a 100 MHz oscillator, through a divider with the
// fractional ratio N.f, to the reference oscillator.

/// Puts back N.f and then the reference's latches.
class [[nodiscard]] SavedReference : ScopeGuard {
public:
    explicit SavedReference(FirmwareInterface& fi);
    ~SavedReference();

    /// When the instrument did not tell its N.f, that stays as the test leaves it.
    bool knowsNf() const { return m_nf.has_value(); }

private:
    FirmwareInterface& m_fi;
    SavedLatches m_latches;
    std::optional<double> m_nf;
};

/// For one pass: the loop on the internal oscillator at an N.f of 40, with the unlock interrupts masked.
class [[nodiscard]] ReferenceTestState {
public:
    explicit ReferenceTestState(FirmwareInterface& fi);

private:
    MaskedInterrupts m_masked;
};

void setRefNf(FirmwareInterface& fi, double nf);

/// The tuning voltage of the 100 MHz oscillator.
double readTuneVolts(FirmwareInterface& fi);

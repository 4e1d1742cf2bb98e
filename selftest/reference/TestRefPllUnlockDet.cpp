/*
 * Sets N.f to 40, below it and above it, and checks each time that the tuning voltage and the lock
 * bit agree with the expected state. Each check gives a bool, which the record judges as 1.0 or
 * 0.0.
 */
#include "selftest/reference/TestRefPllUnlockDet.h"

#include "framework/support/Latches.h"
#include "framework/utils/CalTestUtils.h"
#include "selftest/pattern/Pass.h"
#include "selftest/reference/ReferenceLoop.h"

namespace {

constexpr double kRailVolts = 11.8;
constexpr int kLockedBit = 7;

} // namespace

int TestRefPllUnlockDet::run()
{
    const SavedReference saved{*m_fi};

    return runPasses(*this, [&](Pass& pass) {
        pass.progress(0);
        const ReferenceTestState state{*m_fi};

        pass.record(0, "PLL Unlock Detector Locked", [&] { return unlockDetectorTest(40.0, Expected::Locked); });
        pass.progress(1, 3);
        pass.record(1, "PLL Unlock Detector Low", [&] { return unlockDetectorTest(39.0, Expected::AtLowRail); });
        pass.progress(2, 3);
        pass.record(2, "PLL Unlock Detector High", [&] { return unlockDetectorTest(41.0, Expected::AtHighRail); });
        pass.progress(3, 3);

        // Stands outside the records, so it also runs when they were skipped.
        if (!saved.knowsNf()) {
            setRefNf(*m_fi, 40.0); // nothing else would bring the loop back from its rail
        }
    });
}

bool TestRefPllUnlockDet::unlockDetectorTest(double nf, Expected mode)
{
    setRefNf(*m_fi, nf);
    m_fi->delayMsec(1000);
    logText(MEDIUM, "Setting N.f to %-12.10f\n", nf);

    const double volts = readTuneVolts(*m_fi);
    logText(MEDIUM, "RF: PELK_TUNE_VOLT = %f\n", volts);
    // Shifts the bit down and masks off the others: a condition of 128 reads as locked, 127 as
    // unlocked.
    const bool locked = ((m_fi->readLatch(rf::INT_CONDITION) >> kLockedBit) & 1) != 0;
    logText(MEDIUM, "REF_UNLOCK_L = %d\n", locked);

    if (mode == Expected::Locked) {
        return locked && volts > -kRailVolts && volts < kRailVolts;
    }
    // Both signs are needed: 11.9 V with the lock bit clear passes for the high rail, but with the
    // bit set it fails. The comparisons are strict, so exactly 11.8 V passes in none of the modes.
    return !locked && (mode == Expected::AtLowRail ? volts < -kRailVolts : volts > kRailVolts);
}

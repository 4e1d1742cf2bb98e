/*
 * Records the FM output for three sources: ground, the +2 V reference and the DDS. The source is
 * chosen by the path given to readModulationPath, and the attenuator latch is set anew in each
 * pass.
 */
#include "selftest/modulation/TestModFMOutput.h"

#include "selftest/modulation/ModulationPath.h"
#include "selftest/pattern/Pass.h"
#include "selftest/pattern/SavedState.h"

namespace {

constexpr std::array latchList{rf::ATTEN, rf::MOD_PATH};

constexpr const char* kPoint = "RF: FM_OUTPUT";
constexpr double kReferenceDivision = 1.87;

} // namespace

int TestModFMOutput::run()
{
    const SavedLatches saved{latchList};

    return runPasses(*this, [&](Pass& pass) {
        m_fi->setLatch(rf::ATTEN, 1);

        pass.record(0, "FM Output Ground", [&] { return readModulationPath(*m_fi, kPoint, kPathsGrounded); });
        // Multiplied back up by 1.87 before it is judged: 1.07 V at the point is recorded as about
        // 2.0 V.
        pass.record(1, "FM Output +2V Ref",
                    [&] { return kReferenceDivision * readModulationPath(*m_fi, kPoint, kFmFromReference); });
        pass.record(2, "FM Output DDS", [&] { return readModulationPath(*m_fi, kPoint, kFmFromDds, kDdsToMinShort); });
    });
}

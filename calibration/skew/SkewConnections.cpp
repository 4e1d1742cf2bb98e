// The skew calibration's hook-up: the operator's instructions, and the proof that each cable is there.

#include "calibration/skew/CalIqSkewRf.h"
#include "framework/utils/CalTestUtils.h"

namespace {

constexpr const char* kWhere = "CalIqSkewRf::verifyConnections";

struct Check {
    const char* verifiedText;
    const char* failedText;
};

constexpr Check kLan{"Spectrum Analyzer LAN Connection verified.", "Spectrum Analyzer LAN Connection check failed."};
constexpr Check kRange{"Spectrum Analyzer frequency range verified.",
                       "Spectrum Analyzer frequency range is insufficient."};
constexpr Check kReference{"ZRV External Reference Connection verified.",
                           "ZRV External Reference Connection check failed."};
constexpr Check kRf{"ZRV to Spectrum Analyzer RF Connection verified.",
                    "ZRV to Spectrum Analyzer RF Connection check failed."};

bool report(const Check& check, bool verified)
{
    if (verified) {
        logText(LOW, "%s\n", check.verifiedText);
    } else {
        logError(kWhere, "%s", check.failedText);
    }
    return verified;
}

void askFor(std::initializer_list<ConnectionPathEnum> paths)
{
    for (const ConnectionPathEnum path : paths) {
        CalTestUtils::connect(path);
    }
}

/// So that a prompt names just the cables that are missing.
void askOnlyFor(std::initializer_list<ConnectionPathEnum> paths)
{
    CalTestUtils::clearPaths();
    askFor(paths);
}

/// Tries once when automatic, and otherwise for as long as the operator answers "OK".
bool prove(const Check& check, bool automatic, FunctionRef<bool()> isConnected)
{
    while (!CalTestUtils::getAbortStatus()) {
        const bool connected = isConnected();
        if (connected || automatic) {
            return report(check, connected);
        }
        if (!CalTestUtils::prompt(true)) {
            break;
        }
    }
    return false;
}

} // namespace

bool CalIqSkewRf::verifyConnections(SpecAnalyzer_Meas analyzer, bool automatic)
{
    bool ok = true;
    if (!automatic) {
        askFor({PATH_RF_OUT_TO_SA, PATH_SA_REF_OUT_TO_REF_IN, PATH_SOURCE_TO_LAN, PATH_SA_TO_LAN});
        ok = CalTestUtils::prompt(false);
    }
    m_fi->setOutputFrequency(analyzer.getFrequency());
    m_fi->setRfOutput(1);
    m_fi->setOutputPower(analyzer.getReferenceLevel() - 5.0);

    askOnlyFor({PATH_SOURCE_TO_LAN, PATH_SA_TO_LAN});
    const bool linked = ok && prove(kLan, automatic, [&] { return analyzer.makeConnect(); });
    ok = report(kRange,
                linked && analyzer.getMaxFrequency() > analyzer.getFrequency() && !CalTestUtils::getAbortStatus());

    askOnlyFor({PATH_SA_REF_OUT_TO_REF_IN});
    if (ok) {
        analyzer.setupMeas(); // switches its reference output on
        m_fi->delayMsec(500);
    }
    ok = ok && prove(kReference, automatic, [&] { return query<100>(*m_fi, ":ROSC:SOURCE?") == "EXT\n"; });

    askOnlyFor({PATH_RF_OUT_TO_SA});
    ok = ok && prove(kRf, automatic, [&] { return analyzer.makeCheckedMeas() > analyzer.getReferenceLevel() - 20.0; });

    if (ok && !CalTestUtils::getAbortStatus()) {
        return true;
    }
    if (!automatic) {
        CalTestUtils::setAbortStatus();
    }
    if (linked) {
        analyzer.breakConnect();
    }
    return false;
}

/*
 * Builds the list of routine and instrument pairs that the tests run over, and brings a rig into
 * the state that a pair needs. The routine numbers come from a rig built for each profile and are
 * then cut by a table of limits. Each pair later prepares its own rig and prints itself as a test
 * name.
 */
#include "tests/failing-host/Subject.h"

#include <algorithm>

namespace {

constexpr int kPowerSupplyTest = 1001;
constexpr int kIqCalibration = 301;

/// Between them these take every routine through the branches of both revisions of its hardware.
constexpr struct {
    const char* profileName;
    int firstSelfTest;
    int lastAdjustment;
} kInstruments[] = {
    {"vector", 100, 999}, {"vector-early", 100, 999}, {"microwave", 400, 101}, {"microwave-early", 400, 0}};

} // namespace

void Subject::prepare(Rig& rig) const
{
    if (number == kPowerSupplyTest) {
        rig.setFlag("Pretest", "POWERSUPPLY");
    }
    if (!kind.empty()) {
        rig.scpi("CAL:IQ:TYPE " + kind);
    }
    if (adjustment && number != 101 && number != 750) {
        rig.host.rewriteReply = replyTo("FREQ:CENT? MAX", "+4E+08\n");
    }
}

std::vector<Subject> allSubjects()
{
    std::vector<Subject> subjects{{"vector", false, kPowerSupplyTest}};
    for (const auto& [name, firstSelfTest, lastAdjustment] : kInstruments) {
        Rig rig{name};
        for (const int number : rig.selftests().numbers()) {
            if (number >= firstSelfTest) {
                subjects.push_back({name, false, number});
            }
        }
        for (const int number : rig.adjustments().numbers()) {
            // Checked before the limit, so 301 is taken wherever the rig lists it, even under a
            // limit of 101 or 0.
            if (number == kIqCalibration) {
                for (const char* kind : {"DC", "USER", "FULL"}) {
                    subjects.push_back({name, true, number, kind});
                }
            } else if (number <= lastAdjustment) {
                subjects.push_back({name, true, number});
            }
        }
    }
    return subjects;
}

std::ostream& operator<<(std::ostream& out, const Subject& subject)
{
    std::string instrument = subject.profileName;
    // GoogleTest names may not hold a hyphen, so 301 of kind DC on "vector-early" becomes
    // "cal301DC_vector_early".
    std::replace(instrument.begin(), instrument.end(), '-', '_');
    return out << (subject.adjustment ? "cal" : "test") << subject.number << subject.kind << "_" << instrument;
}

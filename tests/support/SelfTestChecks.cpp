/*
 * Runs instrument self-tests on simulated rigs and turns what they report into test expectations.
 * Each check builds a rig from a profile, alters its hardware or readings where needed, runs a
 * self-test by number and judges the result. Records are looked up by name, and a missing one
 * fails the test without ending it. A rig is built anew for each run except in passInARow and
 * expectLatchesRestored, which reuse one.
 */
#include "tests/support/SelfTestChecks.h"

#include <gmock/gmock.h>

#include <cmath>

namespace {

// Gives the first record of that name. The pointer reaches into `result` and lives no longer than
// it does. On null the failure is already noted.
const sim::Record* findRecord(const sim::RunResult& result, const std::string& name)
{
    for (const sim::Record& record : result.records) {
        if (record.name == name) {
            return &record;
        }
    }
    ADD_FAILURE() << "no record named " << name;
    return nullptr;
}

void expectPassesCleanly(Rig& rig, int number)
{
    // Emptied so that messages of an earlier self-test on this rig don't count.
    rig.host.log.clear();
    const sim::RunResult result = rig.selftest(number);
    EXPECT_TRUE(passed(result)) << "self-test " << number << " on " << rig.backplane.profile.model;
    EXPECT_EQ(result.returned, 1) << number;
    // The first letter is left out so that both "Iteration" and "iteration" match.
    for (const char* trouble : {"teration failed", "Error encountered in"}) {
        EXPECT_EQ(rig.host.log.find(trouble), std::string::npos) << number << " logged: " << trouble;
    }
}

std::vector<int> passInARow(const sim::Profile& instrument, int first, int last)
{
    // One rig serves the whole row, so anything a self-test leaves behind can upset the next.
    Rig rig{instrument};
    std::vector<int> numbers;
    for (const int number : rig.selftests().numbers()) {
        if (number >= first && number <= last) {
            expectPassesCleanly(rig, number);
            numbers.push_back(number);
        }
    }
    return numbers;
}

} // namespace

RecordList recordsOf(const sim::RunResult& result)
{
    RecordList records;
    for (const sim::Record& record : result.records) {
        records.emplace_back(record.index, record.name);
    }
    return records;
}

std::vector<int> indicesOf(const sim::RunResult& result)
{
    std::vector<int> indices;
    for (const sim::Record& record : result.records) {
        indices.push_back(record.index);
    }
    return indices;
}

double valueOf(const sim::RunResult& result, const std::string& record)
{
    const sim::Record* found = findRecord(result, record);
    // NAN is near no number, so a caller's EXPECT_NEAR fails as well.
    return found != nullptr ? found->value : NAN;
}

void expectRecords(const sim::Profile& instrument, int number, const std::vector<ExpectedRecord>& records,
                   double referenceCelsius)
{
    SCOPED_TRACE("self-test " + std::to_string(number));
    const auto runAt = [&](double celsius) {
        Rig rig{instrument};
        // Every point but the sensor reads 0 V, which leaves a temperature term alone in its
        // record. The sensor gives 0.386 V for 38.6 degrees and 0.936 V for 93.6.
        rig.host.rewriteReading = [=](const std::string& point, double) {
            return point == "RF: ALC_TC" ? celsius / 100 : 0.0;
        };
        return rig.selftest(number);
    };
    const sim::RunResult atReference = runAt(referenceCelsius);
    const sim::RunResult hot = runAt(referenceCelsius + 55);

    RecordList expected;
    for (const auto& [index, name, coefficient] : records) {
        expected.emplace_back(index, name);
        // At 55 degrees above the reference a term must equal its coefficient. A coefficient of 0
        // means no term, so both runs must agree.
        EXPECT_NEAR(valueOf(hot, name), coefficient != 0.0 ? coefficient : valueOf(atReference, name), 1e-9) << name;
    }
    EXPECT_EQ(recordsOf(hot), expected);
}

void expectRecordsAfterSearches(const sim::Profile& instrument, int number, const std::vector<ExpectedRecord>& records)
{
    SCOPED_TRACE("self-test " + std::to_string(number) + " on " + instrument.model);
    const auto runAt = [&](double celsius) {
        Rig rig{instrument};
        rig.backplane.forcePoint("RF: ALC_TC", celsius / 100);
        return rig.selftest(number);
    };
    const sim::RunResult plain = runAt(38.6);
    const sim::RunResult hot = runAt(38.6 + 55);

    RecordList expected;
    for (const auto& [index, name, coefficient] : records) {
        expected.emplace_back(index, name);
        // Subtracting cancels whatever doesn't depend on temperature. A record without a term must
        // differ by 0.
        EXPECT_NEAR(valueOf(hot, name) - valueOf(plain, name), coefficient, 1e-6) << name;
    }
    EXPECT_EQ(recordsOf(hot), expected);
}

void expectHealthy(const sim::Profile& instrument, int first, int last)
{
    const std::vector<int> numbers = passInARow(instrument, first, last);
    // A range that picks no self-test would otherwise pass unchecked.
    EXPECT_FALSE(numbers.empty());
    for (const int number : numbers) {
        SCOPED_TRACE("alone");
        Rig rig{instrument};
        expectPassesCleanly(rig, number);
    }
}

void expectLatchesRestored(const sim::Profile& instrument, int number, const std::vector<std::string>& latches)
{
    Rig rig{instrument};
    rig.setFlag("InteractiveDebug", "MEDIUM");

    const auto runAndCompare = [&](const std::deque<std::string>& answers) {
        rig.backplane.preset();
        std::map<std::string, uint32_t> before;
        for (const std::string& name : latches) {
            // Flipping the lowest bit moves each latch off its preset value, so a self-test that
            // merely presets the latches is caught.
            rig.backplane.writeLatch(name, rig.backplane.readLatch(name) ^ 1);
        }
        for (const std::string& name : latches) {
            before[name] = rig.backplane.readLatch(name);
        }
        rig.panel.answers = answers;
        sim::RunResult result = rig.selftest(number);
        EXPECT_THAT(result.complaints, testing::IsEmpty());
        for (const auto& [name, value] : before) {
            EXPECT_EQ(rig.backplane.readLatch(name), value)
                << name << " after " << number << ", " << answers.size() << " answers";
        }
        return result;
    };

    const std::size_t records = runAndCompare({}).records.size();
    // The full run gives the number of pauses. With 3 records the answers are Abort, then Cont and
    // Abort, then Cont, Cont and Abort.
    for (std::size_t pause = 0; pause < records; ++pause) {
        std::deque<std::string> answers(pause, "Cont");
        answers.emplace_back("Abort");
        EXPECT_EQ(runAndCompare(answers).outcome(), OPERATION_ABORTED) << number << " at pause " << pause;
    }
}

Fault stuck(const std::string& latch, uint32_t value)
{
    // The lambda copies its arguments, since a Fault is applied after this call has returned.
    return {latch + " stuck at " + std::to_string(value), [=](Rig& rig) { rig.backplane.stickLatch(latch, value); }};
}

Fault forced(const std::string& point, double volts)
{
    return {point + " at " + std::to_string(volts) + " V", [=](Rig& rig) { rig.backplane.forcePoint(point, volts); }};
}

void expectCaught(const sim::Profile& instrument, const std::vector<BrokenPart>& parts)
{
    for (const auto& [fault, number, record] : parts) {
        SCOPED_TRACE(std::to_string(number) + " with " + fault.description);
        Rig rig{instrument};
        fault.apply(rig);
        const sim::RunResult result = rig.selftest(number);
        EXPECT_TRUE(failed(result));
        if (const sim::Record* catcher = findRecord(result, record)) {
            EXPECT_FALSE(catcher->passed()) << record << " read " << catcher->value;
        }
    }
}

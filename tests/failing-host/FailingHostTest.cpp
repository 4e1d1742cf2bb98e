// Runs every routine while the host fails in every way that it can, and holds each run to the same few rules.

#include "tests/failing-host/FailingHost.h"

#include "tests/failing-host/Subject.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <dlfcn.h>
#include <random>

using testing::IsEmpty;

namespace {

/// The N to try among a site's calls: all of a few; else the first of each kind, the last and a seeded sample.
std::set<int> choosePlaces(const std::vector<std::string>& calls)
{
    // With 40 calls or fewer every place is tried. With 41, the places are those where a new text
    // first appears, place 41, and up to eight drawn ones.
    constexpr int kFew = 40;
    constexpr int kSampleSize = 8;
    const int count = static_cast<int>(calls.size());
    std::set<int> places;
    std::set<std::string> kinds;
    for (int nth = 1; nth <= count; ++nth) {
        // The insert comes first in the condition, so it runs for every call; for the calls a, a,
        // b it is true at places 1 and 3.
        if (kinds.insert(calls[nth - 1]).second || count <= kFew || nth == count) {
            places.insert(nth);
        }
    }
    // The fixed seed draws the same places in every run, so a failure can be repeated. Places
    // drawn twice merge in the set.
    std::minstd_rand random{1};
    for (int i = 0; i < kSampleSize && count > kFew; ++i) {
        places.insert(1 + static_cast<int>(random() % count));
    }
    return places;
}

bool allFinite(const sim::ArraySet& arrays)
{
    return std::all_of(arrays.begin(), arrays.end(), [](const auto& array) {
        return std::all_of(array.second.begin(), array.second.end(), [](double value) { return std::isfinite(value); });
    });
}

// Every name in `after` must also be in `before`, or at() throws. An array holding a NaN counts as
// changed, since a NaN is unequal to itself.
std::vector<std::string> differences(const sim::ArraySet& before, const sim::ArraySet& after)
{
    std::vector<std::string> names;
    for (const auto& [name, values] : after) {
        if (values != before.at(name)) {
            names.push_back(name);
        }
    }
    return names;
}

// run() calls `spoil` once the module is loaded and before it notes the stored arrays, so what
// `spoil` installs belongs to the starting state and does not count as a change.
struct Trial {
    std::string story;
    std::vector<Mishap> mishaps;
    std::function<void(Rig&)> spoil = [](Rig&) {};
};

/// After a lost command or a wrong reply, the instrument may well refuse a command that follows from it.
std::vector<std::string> modulesOwnSlips(const sim::RunResult& result, const Trial& trial)
{
    // Mishaps at the other sites excuse nothing: after just an abort or a strange reading, each
    // complaint still counts.
    const bool misled = std::any_of(trial.mishaps.begin(), trial.mishaps.end(), [](const Mishap& mishap) {
        return mishap.site == Site::Call || mishap.site == Site::Reply;
    });
    std::vector<std::string> slips = result.complaints;
    std::erase_if(slips, [&](const std::string& slip) { return misled && slip.find(" in '") != std::string::npos; });
    return slips;
}

struct Outcome {
    bool passed = false;
    FailingHost::Observed observed;
    sim::ArraySet stored;
};

class Routines : public testing::TestWithParam<Subject> {
protected:
    void SetUp() override
    {
        // `healthy` is still empty during this run, so no latches are compared yet and the run
        // after it repeats the routine itself, however long. A failed assertion here keeps the
        // test body from running.
        healthy = run({"a healthy host"});
        ASSERT_TRUE(healthy.passed);
    }

    /// Loads the module, runs the routine, and holds the run to the rules that no mishap excuses.
    Outcome run(const Trial& trial)
    {
        SCOPED_TRACE(trial.story);
        Rig rig{subject.profileName};
        subject.prepare(rig);
        FailingHost host{rig, subject.adjustment};
        sim::Module module{buildFolder(), subject.module(), rig.firmware, host};
        trial.spoil(rig);
        const sim::ArraySet storedBefore = rig.backplane.arrays.stored();
        const auto latchesBefore = listedLatches(rig);

        host.prepareRun(rig, trial.mishaps, trial.story);
        const sim::RunResult result = module.run(subject.number);
        const bool passed = !result.verdicts.empty() && result.verdicts.back() == OPERATION_PASSED;
        Outcome outcome{passed, host.observed(), rig.backplane.arrays.stored()};

        EXPECT_THAT(modulesOwnSlips(result, trial), IsEmpty());
        // An adjustment must give exactly one verdict however it goes wrong, a self-test one for
        // each start that the host saw.
        EXPECT_EQ(std::ssize(result.verdicts), subject.adjustment ? 1 : outcome.observed.starts);
        EXPECT_THAT(outcome.observed.falsePasses, IsEmpty());
        EXPECT_TRUE(allFinite(outcome.stored));
        if (!passed && !restoresFactoryArrays()) {
            EXPECT_THAT(differences(storedBefore, outcome.stored), IsEmpty());
        }
        EXPECT_EQ(listedLatches(rig), latchesBefore);
        expectNothingCarriedOver(module, host);
        return outcome;
    }

    /// Lets `mishap` strike in turn at the calls that its site had in `plan`, a run of `base`. Stops at a failure.
    void sweep(
        const std::string& what, Mishap mishap, const Outcome& plan, const Trial& base = {},
        const std::function<void(const Outcome&)>& check = [](const Outcome&) {})
    {
        const auto site = plan.observed.calls.find(mishap.site);
        if (site == plan.observed.calls.end()) {
            return;
        }
        for (const int nth : choosePlaces(site->second)) {
            // HasFailure() covers the whole test, so a failure also cuts short the sweeps that
            // follow this one.
            if (HasFailure()) {
                return;
            }
            // With button 2 at the third prompt of a base without signals, the story reads
            // "without signals, button 2 at number 3, " and then the call's text.
            mishap.nth = nth;
            Trial trial = base;
            trial.mishaps.push_back(mishap);
            trial.story += what + " at number " + std::to_string(nth) + ", " + site->second[nth - 1];
            const Outcome outcome = run(trial);
            SCOPED_TRACE(trial.story);
            check(outcome);
        }
    }

    // The two adjustments whose failure may still change the stored arrays. Self-tests with these
    // numbers get no such leave.
    bool restoresFactoryArrays() const
    {
        return subject.adjustment && (subject.number == 302 || subject.number == 750);
    }

    const Subject& subject = GetParam();
    Outcome healthy;

private:
    // Empty for adjustments, so the comparison in run() binds just the self-tests. Reading from
    // the backplane keeps these reads out of the host's counts.
    std::map<std::string, uint32_t> listedLatches(Rig& rig) const
    {
        std::map<std::string, uint32_t> values;
        if (!subject.adjustment) {
            for (const std::string& name : healthy.observed.latchesPutBack) {
                values[name] = rig.backplane.readLatch(name);
            }
        }
        return values;
    }

    void expectNothingCarriedOver(sim::Module& module, FailingHost& host) const
    {
        // The same routine again; after a long one, a short one of its module.
        constexpr int kLong = 5000;
        const int shortOne = subject.adjustment ? 103 : 101;
        const int next = healthy.observed.hostCalls > kLong ? shortOne : subject.number;

        Rig fresh{subject.profileName};
        subject.prepare(fresh);
        host.prepareRun(fresh, {}, "the run after");
        // The module object has just been through the mishaps while the rig is new, so a failure
        // here points to state left over from the run before.
        EXPECT_TRUE(passed(fresh.firmware.run([&] { return module.object().perform(next); })))
            << "on a healthy instrument afterwards";
    }

    /// Saves mapping the library anew for every run.
    std::unique_ptr<void, int (*)(void*)> m_keptMapped{
        dlopen((buildFolder() / subject.module().file).c_str(), RTLD_NOW), dlclose};
};

} // namespace

TEST_P(Routines, SurviveCallsThatFail)
{
    sweep("one failure", {.site = Site::Call}, healthy);
    sweep("lasting failure", {.site = Site::Call, .lasting = true}, healthy);

    // A pass may follow only an access that the result did not need.
    const auto failsOrStoresTheSame = [&](const Outcome& outcome) {
        if (outcome.passed) {
            EXPECT_THAT(differences(healthy.stored, outcome.stored), IsEmpty());
        }
    };
    sweep("one failure", {.site = Site::ArrayCall}, healthy, {}, failsOrStoresTheSame);
    sweep("lasting failure", {.site = Site::ArrayCall, .lasting = true}, healthy, {}, failsOrStoresTheSame);
}

TEST_P(Routines, SurviveTheOperator)
{
    sweep("abort", {.site = Site::Poll}, healthy);

    // Some questions come only when asked for, others only when something is wrong.
    const Trial settings[] = {
        {"pausing, ", {}, [](Rig& rig) { rig.setFlag("InteractiveDebug", "MEDIUM"); }},
        {"without signals, ", {{.site = Site::Reading, .lasting = true, .value = -120.0}}},
    };
    // The prompts are counted in a run with the same setting, since the healthy run may ask other
    // questions or none.
    for (const Trial& setting : settings) {
        const Outcome plan = run(setting);
        // Six answers for at most five buttons, so at least one of them matches no button.
        for (int button = 0; button <= 5; ++button) {
            sweep("button " + std::to_string(button), {.site = Site::Prompt, .button = button}, plan, setting);
        }
    }
}

TEST_P(Routines, SurviveReadingsThatMeanNothing)
{
    // Zero and the finite values test the verdict; infinity and NaN also test that nothing worked
    // out from them reaches the stored arrays, which run() checks for finite values.
    for (const double value : {0.0, 10.0, -10.0, HUGE_VAL, std::nan("")}) {
        sweep("readings of " + std::to_string(value), {.site = Site::Reading, .lasting = true, .value = value},
              healthy);
    }
}

TEST_P(Routines, SurviveRepliesThatMeanNothing)
{
    // The percent signs would act as conversions if a reply were used as a format string, and "e-"
    // is an exponent without digits. The nines are cut to the module's buffer, so they fill it
    // without a line end.
    const std::pair<const char*, std::string> replies[] = {
        {"an empty reply", ""}, {"garbage", "%s%n,\xFF\"e-,\n"}, {"a full buffer", std::string(10'000, '9')}};
    for (const auto& [what, text] : replies) {
        sweep(what, {.site = Site::Reply, .text = text}, healthy);
    }
}

TEST_P(Routines, SurviveArraysThatDoNotFit)
{
    for (const std::string& name : healthy.observed.arraysOpened) {
        const auto withLength = [&](std::size_t length) {
            return [&name, length](Rig& rig) {
                std::vector<double> values = rig.backplane.arrays.stored().at(name);
                // Padding repeats the last value, or 0.0 if there was none: 1, 2, 5 stretched to
                // 6000 values goes on with fives.
                values.resize(length, values.empty() ? 0.0 : values.back());
                rig.backplane.arrays.install(name, values);
            };
        };
        const Trial trials[] = {
            {name + " is missing", {}, [&](Rig& rig) { rig.host.refuseArray = [&](auto& n) { return n == name; }; }},
            {name + " is empty", {}, withLength(0)},
            {name + " is too long", {}, withLength(6000)},
        };
        for (const Trial& trial : trials) {
            // A pass is allowed just for an array that the healthy run did not read before writing
            // it. run() stands first in the condition, so the trial takes place either way.
            EXPECT_FALSE(run(trial).passed && healthy.observed.arraysRead.contains(name)) << trial.story;
        }
    }
}

// allSubjects() is evaluated when the tests are registered, so its rigs are built before any test
// runs.
INSTANTIATE_TEST_SUITE_P(FailingHost, Routines, testing::ValuesIn(allSubjects()), testing::PrintToStringParamName());

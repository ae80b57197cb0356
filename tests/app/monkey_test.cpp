// A seeded monkey of the real program: the sanitizer build of the client at a table of the local
// server with its robots, started by the stand-in hall, under Xvfb and the window manager of a
// player's desktop, driven by random actions a player could do (clicks on every window, keys,
// typing, the window manager's requests, the hall's messages), with a liveness probe every few
// seconds. A failure (a sanitizer's report, a crash, an abnormal exit, a liveness probe unanswered)
// is printed with its seed and its actions, and shrunk to the few actions that still fail.
//
//   KORVASH_MONKEY_SEED=N        plays that one seed (KORVASH_MONKEY_ACTIONS actions, 60)
//   KORVASH_MONKEY_RECIPE=file   plays the actions of a recipe (as a failure prints it)
//   KORVASH_LONG_TESTS=1         adds the long run: new seeds for KORVASH_MONKEY_MINUTES (30)
//   KORVASH_MONKEY_SHRINK_REPLAYS=N  bounds the replays of a shrink (16; 30 in the long run)
#include <gtest/gtest.h>
#include <sys/prctl.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "monkey/monkey_actions.h"
#include "monkey/shrink.h"
#include "monkey_session.h"
#include "private_screen_test.h"
#include "x_screen.h"

namespace app_test {
namespace {

// Seeds 4 and 6 came upon the exit dialog's crash under the manager; seed 2 plays on.
constexpr int kShortSeeds[] = {4, 6, 2};
constexpr int kShortActions = 60;
constexpr int kLongActions = 150;

int EnvironmentNumber(const char* name, int otherwise) {
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : otherwise;
}

std::string Numbered(const std::vector<monkey::Action>& actions,
                     const std::vector<std::string>& resolved) {
    std::ostringstream text;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        text << "  " << i + 1 << ". " << monkey::ToText(actions[i]);
        if (i < resolved.size()) text << "    -> " << resolved[i];
        text << "\n";
    }
    return text.str();
}

// A failure as the reader of a run wants it: where it came from, the shrunk recipe to replay.
struct Finding {
    std::string origin;  // "seed 2" or "recipe file"
    int tableSeed = monkey::kDefaultTableSeed;
    MonkeyOutcome outcome;
    std::vector<monkey::Action> shrunk;
    std::vector<std::string> shrunkResolved;
    int replays = 0;
};

class Monkey : public PersonAtScreenTest {
  protected:
    void SetUp() override {
        PersonAtScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The hall starts the client detached; as the reaper of orphans below it, this program
        // learns how the client ended.
        ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    }

    void TearDown() override { PersonAtScreenTest::TearDown(); }

    // One session of the actions, in a fresh folder, on a table dealt by `tableSeed`.
    MonkeyOutcome play(const std::vector<monkey::Action>& actions, int tableSeed) {
        const auto sessionFolder = folder() / ("session-" + std::to_string(++sessions));
        MonkeySession session(*screen, xvfb->display(), sessionFolder, tableSeed);
        MonkeyOutcome outcome = session.run(actions);
        actionsPlayed += outcome.resolved.size();
        std::error_code ignored;
        std::filesystem::remove_all(sessionFolder, ignored);
        return outcome;
    }

    // Says how a session went; whether the client failed in it.
    static bool report(const std::string& origin, const MonkeyOutcome& outcome) {
        if (!outcome.setupProblem.empty()) {
            ADD_FAILURE() << origin << ": " << outcome.setupProblem;
            return false;
        }
        std::cerr << "monkey: " << origin << " played " << outcome.resolved.size() << " actions, "
                  << outcome.restarts << " clean ends of the client"
                  << (outcome.ownEnds.empty() ? ""
                                              : " (" + std::to_string(outcome.ownEnds.size()) +
                                                    " by itself: " + outcome.ownEnds.front() + ")")
                  << (outcome.failed() ? ", FAILED: " + outcome.what : "") << std::endl;
        return outcome.failed();
    }

    // Shrinks the actions up to the failure of `outcome`.
    Finding shrink(const std::string& origin, const std::vector<monkey::Action>& actions,
                   const MonkeyOutcome& outcome, int tableSeed, int shrinkBudget) {
        Finding finding{origin, tableSeed, outcome, {}, {}, 0};
        const std::vector<monkey::Action> failing(
            actions.begin(), actions.begin() + std::ptrdiff_t(*outcome.failedAfter + 1));
        std::cerr << "monkey: " << origin << " failed after action " << failing.size() << ": "
                  << outcome.what << "\n"
                  << Numbered(failing, outcome.resolved) << outcome.report
                  << "monkey: shrinking (at most " << shrinkBudget << " replays)" << std::endl;
        const auto shrunk = monkey::ShrinkSteps(
            failing.size(),
            [&](const std::vector<std::size_t>& kept) {
                const auto candidate = monkey::Pick(failing, kept);
                const MonkeyOutcome replay = play(candidate, tableSeed);
                std::cerr << "monkey:   " << candidate.size() << " actions "
                          << (replay.failed() ? "fail" : "pass") << std::endl;
                if (replay.failed()) finding.shrunkResolved = replay.resolved;
                return replay.failed();
            },
            shrinkBudget);
        finding.shrunk = monkey::Pick(failing, shrunk.kept);
        finding.replays = shrunk.replays;
        if (finding.shrunk.size() == failing.size()) finding.shrunkResolved = outcome.resolved;
        saveRecipe(finding);
        return finding;
    }

    void saveRecipe(const Finding& finding) {
        const auto folder = std::filesystem::path(KORVASH_BUILD_DIR) / "monkey";
        std::filesystem::create_directories(folder);
        std::string name = finding.origin;
        for (char& ch : name)
            if (ch == ' ' || ch == '/') ch = '-';
        std::ofstream(folder / (name + ".recipe"))
            << "# " << finding.origin << ": " << finding.outcome.what << "\n# "
            << finding.outcome.signature << "\n"
            << monkey::RecipeText({finding.tableSeed, finding.shrunk});
    }

    static std::string Describe(const Finding& finding) {
        std::ostringstream text;
        text << finding.origin << ": " << finding.outcome.what << "\n  "
             << finding.outcome.signature << "\n  shrunk in " << finding.replays
             << " replays to this recipe (KORVASH_MONKEY_RECIPE=<file> replays it):\n"
             << Numbered(finding.shrunk, finding.shrunkResolved) << finding.outcome.report;
        return text.str();
    }

    int sessions = 0;
    std::size_t actionsPlayed = 0;
};

// A few seeds, or the one seed or recipe the environment names.
TEST_F(Monkey, SeededPlayersEndNoSessionInACrash) {
    const int budget = EnvironmentNumber("KORVASH_MONKEY_SHRINK_REPLAYS", 16);
    const int count = EnvironmentNumber("KORVASH_MONKEY_ACTIONS", kShortActions);
    std::vector<std::pair<std::string, std::vector<monkey::Action>>> runs;
    int tableSeed = monkey::kDefaultTableSeed;
    if (const char* recipe = std::getenv("KORVASH_MONKEY_RECIPE"); recipe && *recipe) {
        std::ifstream in(recipe);
        ASSERT_TRUE(in) << "cannot read " << recipe;
        const std::string text{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
        int badLine = 0;
        const auto parsed = monkey::ParseRecipe(text, &badLine);
        ASSERT_TRUE(parsed.has_value()) << recipe << ":" << badLine << ": not an action";
        // A recipe replays at the table it was found at.
        tableSeed = parsed->tableSeed;
        runs.emplace_back(std::string("recipe ") + recipe, parsed->actions);
    } else if (std::getenv("KORVASH_MONKEY_SEED")) {
        const int seed = EnvironmentNumber("KORVASH_MONKEY_SEED", 0);
        tableSeed = seed;
        runs.emplace_back("seed " + std::to_string(seed),
                          monkey::GenerateActions(std::uint32_t(seed), count));
    } else {
        for (const int seed : kShortSeeds) {
            runs.emplace_back("seed " + std::to_string(seed),
                              monkey::GenerateActions(std::uint32_t(seed), count));
        }
    }
    std::set<std::string> shrunk;
    for (const auto& [origin, actions] : runs) {
        // The table server deals by the seed too, so a seed replays its table as well.
        if (origin.starts_with("seed ")) tableSeed = std::atoi(origin.c_str() + 5);
        std::cerr << "monkey: " << origin << ", " << actions.size() << " actions" << std::endl;
        const MonkeyOutcome outcome = play(actions, tableSeed);
        if (!report(origin, outcome)) continue;
        // Each kind of failure is shrunk once.
        if (shrunk.insert(outcome.signature).second) {
            ADD_FAILURE() << Describe(shrink(origin, actions, outcome, tableSeed, budget));
        } else {
            ADD_FAILURE() << origin << ": " << outcome.what << " (" << outcome.signature
                          << ", as above)";
        }
    }
}

// The long run: new seeds until the minutes are up; each kind of failure is shrunk once.
TEST_F(Monkey, LongRunOfSeededPlayers) {
    if (std::getenv("KORVASH_LONG_TESTS") == nullptr ||
        std::string(std::getenv("KORVASH_LONG_TESTS")) != "1") {
        GTEST_SKIP() << "the long run needs KORVASH_LONG_TESTS=1";
    }
    const auto minutes = std::chrono::minutes(EnvironmentNumber("KORVASH_MONKEY_MINUTES", 30));
    const int budget = EnvironmentNumber("KORVASH_MONKEY_SHRINK_REPLAYS", 30);
    const auto started = std::chrono::steady_clock::now();
    std::random_device device;
    std::map<std::string, Finding> findings;
    std::map<std::string, int> counts;
    int seeds = 0;
    int failures = 0;
    while (std::chrono::steady_clock::now() - started < minutes) {
        const auto seed = std::uint32_t(device() % 1000000000u);
        ++seeds;
        const auto actions = monkey::GenerateActions(seed, kLongActions);
        const std::string origin = "seed " + std::to_string(seed);
        const MonkeyOutcome outcome = play(actions, int(seed % 1000));
        if (!report(origin, outcome)) continue;
        ++failures;
        const std::string signature = outcome.signature;
        std::cerr << "monkey: " << origin << " failed: " << outcome.what << " (" << signature << ")"
                  << std::endl;
        // Each kind of failure is shrunk once.
        if (++counts[signature] == 1)
            findings.emplace(signature, shrink(origin, actions, outcome, int(seed % 1000), budget));
    }
    const auto elapsed = std::chrono::duration_cast<std::chrono::minutes>(
        std::chrono::steady_clock::now() - started);
    std::ostringstream summary;
    summary << "monkey long run: " << seeds << " seeds, " << sessions << " sessions (with the "
            << "shrinks' replays), " << elapsed.count() << " minutes, " << actionsPlayed
            << " actions, " << failures << " failed seeds, " << counts.size() << " kinds\n";
    for (const auto& [signature, count] : counts) {
        summary << "  " << count << " x " << signature << "\n";
        if (const auto found = findings.find(signature); found != findings.end())
            summary << Describe(found->second);
    }
    std::cerr << summary.str();
    EXPECT_EQ(failures, 0) << summary.str();
}

}  // namespace
}  // namespace app_test

// A seeded monkey of the real program: the sanitizer build of the client at a table of the local
// server with its robots, started by the stand-in hall, under Xvfb and the window manager of a
// player's desktop, driven by random actions a player could do (clicks on every window, keys,
// typing and saying lines, the window manager's requests, drags of the table by its caption, the
// hall's messages), with a liveness probe every few seconds, and after every action a look at
// the screen as the player sees it (monkey/screen_invariants.h). A failure (a sanitizer's report,
// a crash, an abnormal exit, a liveness probe unanswered, a rule of the screen broken) is printed
// with its seed and its actions, and shrunk to the few actions that still fail so.
// The seeds play under openbox alone, and on the real desktops (openbox with tint2, Xfce with its
// panel, MATE, i3 with its bar, GNOME Shell, KWin) at the sizes where the table's layouts differ:
// 1024 x 768 (full-screen), 1366 x 768 (a panel leaves the table less than its height: the table
// fills the monitor, its picture in the middle), 1920 x 1080 (framed); each desktop started once
// for all its seeds.
//
// A seed plays its actions at the table the local server deals by the same seed: in the short
// runs 60 actions, in the long runs 150 with the player's monitors changing among them (xrandr
// resizes the primary monitor, docks a second one beside it or takes it away, switches which
// is primary; under openbox and i3, whose managers take xrandr's monitors for theirs), so a
// seed replays in the run that played it.
//
//   KORVASH_MONKEY_SEED=N        plays that one seed as the run would (KORVASH_MONKEY_ACTIONS
//                                actions where it is set); the long run prints the command
//                                line that replays each of its seeds on its desktop and size
//   KORVASH_MONKEY_RECIPE=file   plays the actions of a recipe (as a failure prints it), in the
//                                long run too (on that desktop and size, instead of new seeds)
//   KORVASH_LONG_TESTS=1         adds the long runs: new seeds for KORVASH_MONKEY_MINUTES (30
//                                under openbox, 10 on each desktop and size)
//   KORVASH_MONKEY_SHRINK_REPLAYS=N  bounds the replays of a shrink (16; 30 in the long run)
//   KORVASH_TEST_CLIENT=program      plays that build of the client instead of the one built
//                                (an older one, to see a rule catch what it did)
#include <gtest/gtest.h>
#include <sys/prctl.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <span>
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

using Kind = support::DesktopWindowManager::Kind;

// Three seeds under openbox alone (4 and 6 came upon the exit dialog's crash when the monkey
// had fewer kinds of action).
constexpr int kShortSeeds[] = {4, 6, 2};

// How a run plays its seeds, and how many replays a shrink of its failure has. The short runs'
// seeds were chosen for what they try: their actions stay those, without the monitors' changes.
struct SeedPlay {
    int actions;
    monkey::MonitorChanges monitors;
    int shrinkReplays;
};
constexpr SeedPlay kShortPlay{60, monkey::MonitorChanges::LeftOut, 16};
constexpr SeedPlay kLongPlay{150, monkey::MonitorChanges::Among, 30};

int EnvironmentNumber(const char* name, int otherwise) {
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : otherwise;
}

bool LongRunAsked() {
    const char* asked = std::getenv("KORVASH_LONG_TESTS");
    return asked && std::string(asked) == "1";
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

// The monkey on a desktop: plays seeds or a recipe, says how each went, shrinks each kind of
// failure once.
class MonkeyPlayer : public PersonAtScreenTest {
  protected:
    void SetUp() override {
        PersonAtScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The hall starts the client detached; as the reaper of orphans below it, this program
        // learns how the client ended.
        ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    }

    // One session of the actions, in a fresh folder, on a table dealt by `tableSeed`.
    MonkeyOutcome play(const std::vector<monkey::Action>& actions, int tableSeed) {
        const auto sessionFolder = folder() / ("session-" + std::to_string(++sessions));
        MonkeySession session(*screen, xvfb->display(), windowManagerKind(), sessionFolder,
                              tableSeed);
        MonkeyOutcome outcome = session.run(actions);
        actionsPlayed += outcome.resolved.size();
        std::error_code ignored;
        std::filesystem::remove_all(sessionFolder, ignored);
        return outcome;
    }

    // Says how a session went, with what the monitors' changes among its actions did; whether
    // the client failed in it.
    static bool report(const std::string& origin, const std::vector<monkey::Action>& actions,
                       const MonkeyOutcome& outcome) {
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
        for (std::size_t i = 0; i < outcome.resolved.size() && i < actions.size(); ++i) {
            if (std::holds_alternative<monkey::Monitors>(actions[i])) {
                std::cerr << "monkey:   " << i + 1 << ". " << monkey::ToText(actions[i])
                          << "    -> " << outcome.resolved[i] << std::endl;
            }
        }
        return outcome.failed();
    }

    // Shrinks the actions up to the failure of `outcome`: a replay fails when it fails so again.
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
                const bool again = replay.failed() && replay.signature == outcome.signature;
                std::cerr << "monkey:   " << candidate.size() << " actions "
                          << (again             ? "fail"
                              : replay.failed() ? "fail otherwise"
                                                : "pass")
                          << std::endl;
                if (again) finding.shrunkResolved = replay.resolved;
                return again;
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
        std::string name = place() + finding.origin;
        for (char& ch : name)
            if (ch == ' ' || ch == '/' || ch == ':') ch = '-';
        std::ofstream(folder / (name + ".recipe"))
            << "# " << place() << finding.origin << ": " << finding.outcome.what << "\n# "
            << finding.outcome.signature << "\n"
            << monkey::RecipeText({finding.tableSeed, finding.shrunk});
    }

    std::string Describe(const Finding& finding) const {
        std::ostringstream text;
        text << place() << finding.origin << ": " << finding.outcome.what << "\n  "
             << finding.outcome.signature << "\n  shrunk in " << finding.replays
             << " replays to this recipe (KORVASH_MONKEY_RECIPE=<file> replays it):\n"
             << Numbered(finding.shrunk, finding.shrunkResolved) << finding.outcome.report;
        return text.str();
    }

    // Where the monkey plays, in front of what it says ("xfce_1024x768: "); empty under
    // openbox alone.
    virtual std::string place() const { return {}; }

    // How the long run plays its seeds here.
    virtual SeedPlay longPlay() const { return kLongPlay; }

    // The seeds (each with its own table) or the one seed or recipe the environment names, or
    // the recipe `found` (a fault found before, named `name`): each played as `seedPlay` has it,
    // and each kind of failure shrunk once.
    void playSeeds(std::span<const int> seeds, SeedPlay seedPlay, const char* name = nullptr,
                   const char* found = nullptr) {
        const int budget =
            EnvironmentNumber("KORVASH_MONKEY_SHRINK_REPLAYS", seedPlay.shrinkReplays);
        const int count = EnvironmentNumber("KORVASH_MONKEY_ACTIONS", seedPlay.actions);
        struct Run {
            std::string origin;
            int tableSeed;
            std::vector<monkey::Action> actions;
        };
        std::vector<Run> runs;
        // A recipe replays at the table it was found at.
        const auto addRecipe = [&](const std::string& origin, const std::string& text) {
            int badLine = 0;
            const auto parsed = monkey::ParseRecipe(text, &badLine);
            ASSERT_TRUE(parsed.has_value()) << origin << ":" << badLine << ": not an action";
            runs.push_back({"recipe " + origin, parsed->tableSeed, parsed->actions});
        };
        if (found) {
            ASSERT_NO_FATAL_FAILURE(addRecipe(name, found));
        } else if (const char* recipe = std::getenv("KORVASH_MONKEY_RECIPE"); recipe && *recipe) {
            std::ifstream in(recipe);
            ASSERT_TRUE(in) << "cannot read " << recipe;
            ASSERT_NO_FATAL_FAILURE(addRecipe(
                recipe, {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}));
        } else {
            // The table server deals by the seed too, so a seed replays its table as well.
            const auto addSeed = [&](int seed) {
                runs.push_back(
                    {"seed " + std::to_string(seed), seed,
                     monkey::GenerateActions(std::uint32_t(seed), count, seedPlay.monitors)});
            };
            if (std::getenv("KORVASH_MONKEY_SEED")) {
                addSeed(EnvironmentNumber("KORVASH_MONKEY_SEED", 0));
            } else {
                for (const int seed : seeds) addSeed(seed);
            }
        }
        std::set<std::string> shrunk;
        for (const auto& [origin, tableSeed, actions] : runs) {
            std::cerr << "monkey: " << place() << origin << ", " << actions.size() << " actions"
                      << std::endl;
            const MonkeyOutcome outcome = play(actions, tableSeed);
            if (!report(origin, actions, outcome)) continue;
            if (shrunk.insert(outcome.signature).second) {
                ADD_FAILURE() << Describe(shrink(origin, actions, outcome, tableSeed, budget));
            } else {
                ADD_FAILURE() << place() << origin << ": " << outcome.what << " ("
                              << outcome.signature << ", as above)";
            }
        }
    }

    // New seeds until the minutes are up; each kind of failure is shrunk once. A seed or a recipe
    // the environment names plays instead, as the long run plays it.
    void playNewSeeds(std::chrono::minutes minutes) {
        const char* recipe = std::getenv("KORVASH_MONKEY_RECIPE");
        if (std::getenv("KORVASH_MONKEY_SEED") || (recipe && *recipe)) {
            playSeeds({}, longPlay());
            return;
        }
        const int budget =
            EnvironmentNumber("KORVASH_MONKEY_SHRINK_REPLAYS", longPlay().shrinkReplays);
        const auto started = std::chrono::steady_clock::now();
        std::random_device device;
        std::map<std::string, Finding> findings;
        std::map<std::string, int> counts;
        int seeds = 0;
        int failures = 0;
        while (std::chrono::steady_clock::now() - started < minutes) {
            const int seed = int(device() % 1000000000u);
            ++seeds;
            const auto actions = monkey::GenerateActions(std::uint32_t(seed), longPlay().actions,
                                                         longPlay().monitors);
            const std::string origin = "seed " + std::to_string(seed);
            std::cerr << "monkey: " << place() << origin << " replays with " << ReplayCommand(seed)
                      << std::endl;
            const MonkeyOutcome outcome = play(actions, seed);
            if (!report(origin, actions, outcome)) continue;
            ++failures;
            const std::string signature = outcome.signature;
            std::cerr << "monkey: " << origin << " failed: " << outcome.what << " (" << signature
                      << ")" << std::endl;
            if (++counts[signature] == 1) {
                findings.emplace(signature, shrink(origin, actions, outcome, seed, budget));
            }
        }
        const auto elapsed = std::chrono::duration_cast<std::chrono::minutes>(
            std::chrono::steady_clock::now() - started);
        std::ostringstream summary;
        summary << "monkey long run " << place() << seeds << " seeds, " << sessions
                << " sessions (with the shrinks' replays), " << elapsed.count() << " minutes, "
                << actionsPlayed << " actions, " << failures << " failed seeds, " << counts.size()
                << " kinds\n";
        for (const auto& [signature, count] : counts) {
            summary << "  " << count << " x " << signature << "\n";
            if (const auto found = findings.find(signature); found != findings.end())
                summary << Describe(found->second);
        }
        std::cerr << summary.str();
        EXPECT_EQ(failures, 0) << summary.str();
    }

    // The command line that plays `seed` again as this run played it, on this desktop and size.
    static std::string ReplayCommand(int seed) {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::error_code unknown;
        const auto program = std::filesystem::read_symlink("/proc/self/exe", unknown);
        return "KORVASH_LONG_TESTS=1 KORVASH_MONKEY_SEED=" + std::to_string(seed) + " " +
               (unknown ? std::string("test_app") : program.string()) + " --gtest_filter='" +
               test->test_suite_name() + "." + test->name() + "'";
    }

    int sessions = 0;
    std::size_t actionsPlayed = 0;
};

// Under openbox alone, on its default screen (the framed table).
class Monkey : public MonkeyPlayer {};

TEST_F(Monkey, SeededPlayersEndNoSessionInACrash) {
    playSeeds(kShortSeeds, kShortPlay);
}

TEST_F(Monkey, LongRunOfSeededPlayers) {
    if (!LongRunAsked()) GTEST_SKIP() << "the long run needs KORVASH_LONG_TESTS=1";
    playNewSeeds(std::chrono::minutes(EnvironmentNumber("KORVASH_MONKEY_MINUTES", 30)));
}

// A player's desktop at a screen size, and the seed its short run plays.
struct Desktop {
    std::string name;
    Kind kind;
    support::ScreenSize size;
    int seed = 1;
};

void PrintTo(const Desktop& desktop, std::ostream* out) {
    *out << desktop.name;
}

class MonkeyOnDesktop : public MonkeyPlayer, public ::testing::WithParamInterface<Desktop> {
  protected:
    WindowManagerKind windowManagerKind() const override { return GetParam().kind; }
    support::ScreenSize screenSize() const override { return GetParam().size; }
    std::string place() const override { return GetParam().name + ": "; }

    // openbox (through Xinerama, which the X server answers from the monitors) and i3 take
    // the monitors xrandr defines within Xvfb's one output for their own; the other managers
    // keep the output's, and so do their panels: xfwm4 and KWin hold a full-screen table at the
    // output's size, marco and mutter put it below their panels across the output, whatever
    // the player's monitors. Only where the manager follows them do the monitors change.
    SeedPlay longPlay() const override {
        constexpr Kind kFollowingTheMonitors[] = {Kind::Openbox, Kind::OpenboxTint2, Kind::I3,
                                                  Kind::I3AsShipped};
        if (std::find(std::begin(kFollowingTheMonitors), std::end(kFollowingTheMonitors),
                      GetParam().kind) != std::end(kFollowingTheMonitors))
            return kLongPlay;
        return {kLongPlay.actions, monkey::MonitorChanges::LeftOut, kLongPlay.shrinkReplays};
    }
};

// One seed a desktop and size, each a minute's play, each seed chosen for what it tries there:
// the table dragged then a window opened (framed, 1920 x 1080), the score sheet with the panel
// (Xfce), a hand played with the robots' bubbles (GNOME Shell, 1366 x 768), the hall taking the
// table away and sending it back, which marco once left beneath MATE's panels (MATE), the
// windows over the full-screen table clicked (i3).
TEST_P(MonkeyOnDesktop, APlayerSeesTheGameRightAfterEveryAction) {
    const int seed = GetParam().seed;
    playSeeds(std::span(&seed, 1), kShortPlay);
}

const Desktop kShortRun[] = {
    {"openbox_tint2_1920x1080", Kind::OpenboxTint2, {1920, 1080}, 668},
    {"xfce_1024x768", Kind::XfceBottomPanel, {1024, 768}, 1},
    {"mate_1366x768", Kind::Mate, {1366, 768}, 1},
    {"i3bar_1024x768", Kind::I3AsShipped, {1024, 768}, 1},
    {"gnome_shell_1366x768", Kind::GnomeShell, {1366, 768}, 5803},
    {"kwin_1920x1080", Kind::KWin, {1920, 1080}, 668},
};

const auto kDesktopName = [](const ::testing::TestParamInfo<Desktop>& info) {
    return info.param.name;
};

INSTANTIATE_TEST_SUITE_P(Monkey, MonkeyOnDesktop, ::testing::ValuesIn(kShortRun), kDesktopName);

// Faults the long runs found, each as the recipe its seed shrank to, replayed on its desktop and
// size: mended, they stay so.
struct FoundFault {
    Desktop desktop;
    const char* name;
    const char* recipe;
};

void PrintTo(const FoundFault& fault, std::ostream* out) {
    *out << fault.desktop.name << " " << fault.name;
}

class MonkeyFoundFault : public MonkeyPlayer, public ::testing::WithParamInterface<FoundFault> {
  protected:
    WindowManagerKind windowManagerKind() const override { return GetParam().desktop.kind; }
    support::ScreenSize screenSize() const override { return GetParam().desktop.size; }
    std::string place() const override { return GetParam().desktop.name + ": "; }
};

TEST_P(MonkeyFoundFault, StaysMended) {
    playSeeds({}, kShortPlay, GetParam().name, GetParam().recipe);
}

const FoundFault kFoundFaults[] = {
    // i3 floated the table 10 pixels up (centred over the room its bar leaves) as the quick
    // phrases took the keys, after it had shown the table from its scratchpad: the table left
    // its place, and the quick phrases stood 10 pixels off theirs.
    {{"i3bar_1024x768", Kind::I3AsShipped, {1024, 768}},
     "TableFloatedUpAfterTheBossKey",
     "table 744688514\n"
     "click left Korvash 老板键\n"
     "wait 1139\n"
     "key F4\n"
     "wm activate *\n"
     "click left * #2\n"
     "key Return\n"
     "click double Korvash 提示\n"
     "click right Korvash 短语2\n"
     "click double Korvash @820,872\n"
     "click left Korvash @442,670\n"},
    // openbox kept the chat window, minimised with the table, on the one monitor left after a
    // change of the monitors; the client took that for the player's move and, laying the table
    // out for the new monitor, moved the chat along from there: 57 pixels off the table's place.
    {{"openbox_tint2_1920x1080", Kind::OpenboxTint2, {1920, 1080}},
     "ChatStaysByTheTableAsTheMonitorsChangeWhileMinimised",
     "drag Korvash 329,317\n"
     "click right * #1\n"
     "key Return\n"
     "wm minimise *\n"
     "key F3\n"
     "monitors *1024x768\n"
     "wm activate Korvash\n"},
    // The click on 隐藏 that closed the chat line's edit menu closed only the menu: the boss key
    // was never pressed, and the table stayed up.
    {{"i3bar_1366x768", Kind::I3AsShipped, {1366, 768}},
     "BossKeyPastTheEditMenu",
     "click right Korvash 聊天行\n"
     "click left Korvash 老板键\n"},
    // As the boss key sent the table to i3's scratchpad, the keys went to the root and back to
    // the table before i3 took it away: taken for the player's showing it, that restore ended
    // the boss key while the table was away, and the real one later was never heard.
    {{"i3bar_1920x1080", Kind::I3AsShipped, {1920, 1080}},
     "RestoreHeardAfterTheBossKey",
     "click left Korvash 音效\n"
     "click left Korvash 牌6\n"
     "click left * #4\n"
     "click left Korvash 牌6\n"
     "click left * @845,953\n"
     "wm minimise *\n"
     "key Return\n"
     "wait 3061\n"
     "click right Korvash 关闭\n"
     "wait 2364\n"
     "click left * @679,305\n"
     "click right * #6\n"
     "click left Korvash @33,869\n"
     "click left Korvash 聊天行\n"
     "type 3ycyp\n"
     "wm move Korvash 56,81\n"
     "key Escape\n"
     "key Escape\n"
     "wait 1457\n"
     "key F5\n"
     "wait 3850\n"
     "key Escape\n"
     "click right Korvash 战绩\n"
     "click right * #0\n"
     "key F1\n"
     "wait 2000\n"
     "wm activate *\n"},
    // The full-screen table laid out framed for a monitor grown whole: i3 floated it over the
    // information card that came up over it, restacking it by the frame beneath the table's, of
    // which the program heard nothing.
    {{"i3bar_1920x1080", Kind::I3AsShipped, {1920, 1080}},
     "CardOverTheTableAsTheMonitorGrows",
     "table 426338403\n"
     "monitors *1024x768\n"
     "wait 1500\n"
     "click left Korvash 聊天行\n"
     "type gh8y\n"
     "key F2\n"
     "wait 776\n"
     "click double Korvash 头像1\n"
     "monitors whole\n"},
    // The table the player moved went to i3's scratchpad as the hall closed the seat, and was
    // laid out anew for the monitors there. i3 ignored those moves and showed it again where it
    // had stood, which the toolkit never heard: the information card came up by the table's
    // place in the game, 90 pixels left of the table and 180 above it.
    {{"i3bar_1920x1080", Kind::I3AsShipped, {1920, 1080}},
     "TableLaidOutInTheScratchpadComesBackWhereTheLayoutPutIt",
     "table 87356351\n"
     "drag Korvash 650,327\n"
     "hall HallMsgClose\n"
     "monitors *1600x900\n"
     "wait 1000\n"
     "monitors whole\n"
     "wait 1000\n"
     "hall HallMsgRelink\n"
     "wait 3000\n"
     "click left * @869,107\n"},
};

INSTANTIATE_TEST_SUITE_P(Monkey, MonkeyFoundFault, ::testing::ValuesIn(kFoundFaults),
                         [](const ::testing::TestParamInfo<FoundFault>& info) {
                             return info.param.desktop.name + "_" + info.param.name;
                         });

// The long run: every desktop at every size, new seeds for the minutes.
class MonkeyLongRun : public MonkeyOnDesktop {
  protected:
    void SetUp() override {
        // Before the desktop starts: a whole desktop takes seconds to come up.
        if (!LongRunAsked()) GTEST_SKIP() << "the long run needs KORVASH_LONG_TESTS=1";
        MonkeyOnDesktop::SetUp();
    }
};

// A seed or a recipe found in a long run replays on its desktop and size.
TEST_P(MonkeyLongRun, NewSeedsOnTheDesktop) {
    playNewSeeds(std::chrono::minutes(EnvironmentNumber("KORVASH_MONKEY_MINUTES", 10)));
}

std::vector<Desktop> EveryDesktopAtEverySize() {
    struct Named {
        const char* name;
        Kind kind;
    };
    constexpr Named kDesktops[] = {{"openbox_tint2", Kind::OpenboxTint2},
                                   {"xfce", Kind::XfceBottomPanel},
                                   {"mate", Kind::Mate},
                                   {"i3bar", Kind::I3AsShipped},
                                   {"gnome_shell", Kind::GnomeShell},
                                   {"kwin", Kind::KWin}};
    constexpr support::ScreenSize kSizes[] = {{1024, 768}, {1366, 768}, {1920, 1080}};
    std::vector<Desktop> every;
    for (const Named& desktop : kDesktops) {
        for (const support::ScreenSize size : kSizes) {
            every.push_back({std::string(desktop.name) + "_" + std::to_string(size.width) + "x" +
                                 std::to_string(size.height),
                             desktop.kind, size});
        }
    }
    return every;
}

INSTANTIATE_TEST_SUITE_P(Monkey, MonkeyLongRun, ::testing::ValuesIn(EveryDesktopAtEverySize()),
                         kDesktopName);

}  // namespace
}  // namespace app_test

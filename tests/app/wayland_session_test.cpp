// The real programs on the Wayland sessions players log in to, started as `./dev run` starts
// them: the stand-in hall starts the client against the local table server, in a session whose
// compositor runs the X programs through XWayland. On GNOME's mutter, KDE Plasma's KWin and the
// tiling sway (which floats the table, fixed in size, rather than tiling it beside the hall) the
// player names no Qt platform, as nobody on a desktop does, and has Qt's Wayland platform
// installed: the client sits at the table, a hand is played to its end (by the client's own
// turn clock, which plays for the person when it runs out) and the score sheet comes up above
// the table, as the compositor's X window manager stacks them (XWayland shows no pixels of the
// screen to an X program), not left marked as demanding attention. Under
// weston's X window manager, which frames every window and keeps no client list, the client
// still finds the hall's window and sits at the table, also where the player names no platform.
// Where the player's list of Qt platforms puts Wayland's before xcb, the programs still run on
// xcb; where it names Wayland's alone, both programs say why they cannot reach each other.
#include "support/wayland_session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <memory>
#include <ostream>
#include <string>

#include "local_table.h"
#include "program_folder.h"
#include "stand_in_hall.h"
#include "support/temp_folder.h"
#include "x_screen.h"

// The leak checker's suppressions of the test programs (tests/test_environment.cpp).
extern "C" const char* __lsan_default_suppressions();

namespace app_test {
namespace {

using Kind = support::WaylandSession::Kind;
using ::testing::ContainsRegex;
using ::testing::HasSubstr;
using ::testing::Not;

const QString kScoreCaption = QStringLiteral("战绩板");
// The ready button (开始) on the full table, in the table window's pixels: the table picture
// lies 8 pixels in and 20 down in the framed window.
const QPoint kReadyButton(8 + 748, 20 + 714);
// The shortest turn clock the server takes: the client's clock plays every turn of the person.
constexpr int kTurnSeconds = 2;
// A hand of thirteen turns each, a few seconds apiece, and the sanitizer build's slow start.
constexpr auto kHandLimit = std::chrono::minutes(5);

class WaylandDesktop : public TempFolderTest {
  protected:
    void startSession(Kind kind) {
        if (const auto missing = support::WaylandSession::missingPackage(kind)) {
            GTEST_SKIP() << *missing << " is not installed (package " << *missing
                         << "); the programs are untested on that Wayland session";
        }
        PrepareProgramFolder(folder());
        session = std::make_unique<support::WaylandSession>(kind);
        ASSERT_TRUE(session->running()) << session->problem();
        screen = std::make_unique<XScreen>(session->display());
        app = std::make_unique<QCoreApplication>(argc, argv);
        std::string problem;
        ASSERT_TRUE(local.startServer({.turnSeconds = kTurnSeconds}, problem)) << problem;
    }

    // The session's environment for the programs; `platform` is what the player sets for Qt,
    // nothing when empty.
    QProcessEnvironment environment(const QString& platform) const {
        QProcessEnvironment env = ProgramEnvironment(session->display(), folder());
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        if (!platform.isEmpty()) env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        for (const auto& [name, value] : session->programVariables()) {
            env.insert(QString::fromStdString(name), QString::fromStdString(value));
        }
        return env;
    }

    // Qt's Wayland platform leaves the session's globals (the compositor, its shared memory) to
    // the end of the process, as the toolkit's caches that the test programs' leak checker
    // lets be (tests/test_environment.cpp): the programs' checker lets them be too.
    QProcessEnvironment withWaylandLeaksLetBe(QProcessEnvironment env) const {
        const auto suppressions = folder() / "lsan.supp";
        std::ofstream(suppressions) << __lsan_default_suppressions() << "leak:libwayland-client\n";
        env.insert(QStringLiteral("LSAN_OPTIONS"),
                   QStringLiteral("print_suppressions=0:suppressions=") +
                       QString::fromStdString(suppressions.string()));
        return env;
    }

    // The hall starts the client, which finds the hall's window, logs in and shows the table.
    void sitAtTable(const QString& platform) {
        ASSERT_TRUE(local.startClient(ProgramIn(folder()), environment(platform)))
            << "the stand-in hall did not start the client: " << local.hall.problem();
        ASSERT_TRUE(local.waitUntil([&] { return local.log.has("seated "); }))
            << "the client did not sit at the table";
        ASSERT_TRUE(local.waitUntil([&] { return screen->findWindow(kTableCaption) != 0; }))
            << "no table window";
    }

    void TearDown() override {
        local.stop();
        if (HasFailure()) std::cerr << local.outputs();
        screen.reset();
        app.reset();
        session.reset();
        TempFolderTest::TearDown();
    }

    std::unique_ptr<support::WaylandSession> session;
    std::unique_ptr<XScreen> screen;
    int argc = 1;
    char name[16] = "test_app";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QCoreApplication> app;
    LocalTable local;
};

struct Compositor {
    const char* name;
    Kind kind;
};

void PrintTo(const Compositor& compositor, std::ostream* out) {
    *out << compositor.name;
}

class WaylandCompositor : public WaylandDesktop,
                          public ::testing::WithParamInterface<Compositor> {};

TEST_P(WaylandCompositor, ThePlayedHandsScoreSheetComesAboveTheTable) {
    ASSERT_NO_FATAL_FAILURE(startSession(GetParam().kind));
    if (IsSkipped()) return;
    ASSERT_NO_FATAL_FAILURE(sitAtTable({}));
    const auto scoreSheet = [&] { return screen->findWindow(kScoreCaption); };
    // Each click is made anew until the server hears it: a click on a window that is still
    // coming up can be lost.
    ASSERT_TRUE(local.waitUntil([&] {
        if (local.log.has("hand 1 starts")) return true;
        if (const auto origin = screen->origin(screen->findWindow(kTableCaption))) {
            screen->click(*origin + kReadyButton);
        }
        return local.waitUntil([&] { return local.log.has("the person answers: ready"); },
                               std::chrono::seconds(5));
    })) << "the person's ready did not reach the table";
    ASSERT_TRUE(local.waitUntil([&] { return local.log.has("hand 1 starts"); }))
        << "no hand started";
    ASSERT_TRUE(local.waitUntil([&] { return local.log.has("hand 1 is over"); }, kHandLimit))
        << "the hand did not end";
    ASSERT_TRUE(local.waitUntil([&] { return scoreSheet() != 0; })) << "no score sheet";
    const unsigned long table = screen->findWindow(kTableCaption);
    EXPECT_TRUE(local.waitUntil([&] {
        return screen->stackedAbove(local.hall.clientPid, scoreSheet(), table);
    })) << "the score sheet is not above the table";
    // A window manager marks the sheet as it maps it (with WM_STATE), and the client has it
    // drop the mark: once the manager has mapped the sheet, the mark goes (the client's
    // removal may still be on its way).
    EXPECT_TRUE(local.waitUntil([&] {
        const unsigned long sheet = scoreSheet();
        const auto states = screen->statesOf(sheet);
        return screen->mappedByWindowManager(sheet) &&
               std::count(states.begin(), states.end(), "_NET_WM_STATE_DEMANDS_ATTENTION") == 0;
    })) << "the score sheet demands attention";
}

INSTANTIATE_TEST_SUITE_P(Sessions, WaylandCompositor,
                         ::testing::Values(Compositor{"Mutter", Kind::Mutter},
                                           Compositor{"KWin", Kind::KWin},
                                           Compositor{"Sway", Kind::Sway}),
                         [](const ::testing::TestParamInfo<Compositor>& info) {
                             return std::string(info.param.name);
                         });

// The session, and what the player sets for Qt (nothing, when empty).
struct Setting {
    const char* name;
    Kind kind;
    const char* platform;
};

void PrintTo(const Setting& setting, std::ostream* out) {
    *out << setting.name;
}

class AWaylandSession : public WaylandDesktop, public ::testing::WithParamInterface<Setting> {};

TEST_P(AWaylandSession, TheClientFindsTheHallAndSitsAtTheTable) {
    ASSERT_NO_FATAL_FAILURE(startSession(GetParam().kind));
    if (IsSkipped()) return;
    ASSERT_NO_FATAL_FAILURE(sitAtTable(QString::fromUtf8(GetParam().platform)));
    // The client's messages reach the hall it found.
    EXPECT_TRUE(local.waitUntil([&] { return local.hall.output.contains("received"); }))
        << "the hall received nothing from the client";
}

// Under weston's X window manager, which frames every window and keeps no client list; and on
// mutter with the list of platforms many Wayland desktops set for Qt, Wayland's first.
INSTANTIATE_TEST_SUITE_P(
    PlayersSettings, AWaylandSession,
    ::testing::Values(Setting{"WestonWithXcbNamed", Kind::Weston, "xcb"},
                      Setting{"WestonWithNothingNamed", Kind::Weston, ""},
                      Setting{"MutterWithWaylandThenXcb", Kind::Mutter, "wayland;xcb"}),
    [](const ::testing::TestParamInfo<Setting>& info) { return std::string(info.param.name); });

// A player who names Wayland's platform alone keeps it: both programs say why the table and the
// hall cannot reach each other there, and the client ends as it does without a hall.
TEST_F(WaylandDesktop, OnMutterWithWaylandAloneBothProgramsSaySoAndTheClientEnds) {
    ASSERT_NO_FATAL_FAILURE(startSession(Kind::Mutter));
    if (IsSkipped()) return;
    // The client's end, as its shell sees it (128 and more for a signal), in the hall's output.
    const auto script =
        ClientScriptIn(folder(), "'" + ProgramIn(folder()).string() +
                                     "' \"$@\"; echo \"the client ended with status $?\"");
    ASSERT_TRUE(
        local.startClient(script, withWaylandLeaksLetBe(environment(QStringLiteral("wayland")))))
        << "the stand-in hall did not start the client: " << local.hall.problem();
    ASSERT_TRUE(local.waitUntil([&] {
        return local.hall.output.contains(QStringLiteral("the client ended with status"));
    })) << "the client did not end";
    const std::string said = local.hall.output.toStdString();
    const std::string platform = "on the Qt platform \"wayland\" that QT_QPA_PLATFORM names";
    EXPECT_THAT(said, HasSubstr("\nkorvash: " + platform));
    EXPECT_THAT(said, HasSubstr("the table cannot reach the hall: add xcb to QT_QPA_PLATFORM"));
    EXPECT_THAT(said, HasSubstr("the client ended with status 0\n"));
    // The hall on its standard error and in its list of messages.
    EXPECT_THAT(said, HasSubstr("korvash-hall: " + platform +
                                ", which shows no X11 windows, the hall cannot exchange "
                                "messages with the table"));
    EXPECT_THAT(said, ContainsRegex("[0-9] " + platform));  // the list's line, after its time
    EXPECT_THAT(said, Not(HasSubstr("No X11 display")));
}

}  // namespace
}  // namespace app_test

// The real programs on the Wayland sessions players log in to, started as `./dev run` starts
// them: the stand-in hall starts the client against the local table server, in a session whose
// compositor runs the X programs through XWayland. On GNOME's mutter, KDE Plasma's KWin and the
// tiling sway (which floats the table, fixed in size, rather than tiling it beside the hall) the
// player names no Qt platform, as nobody on a desktop does, and has Qt's Wayland platform
// installed: the client sits at the table, a hand is played to its end (by the client's own
// turn clock, which plays for the person when it runs out) and the score sheet comes up above
// the table, as the compositor's X window manager stacks them or, under sway, as sway draws
// them (XWayland shows no pixels of the screen to an X program), not left marked as demanding
// attention. Under sway the windows that come up over the table by themselves float above it
// and leave the keys with the chat line. Under weston's X window manager, which frames every
// window and keeps no client list, the client still finds the hall's window and sits at the
// table, also where the player names no platform.
// Where the player's list of Qt platforms puts Wayland's before xcb, the programs still run on
// xcb; where it names Wayland's alone, both programs say why they cannot reach each other.
#include "support/wayland_session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

#include "four_seat_table.h"
#include "game_windows_over_table.h"
#include "hall_run.h"
#include "local_table.h"
#include "program_folder.h"
#include "stand_in_hall.h"
#include "support/child_process.h"
#include "support/fake_game_server.h"
#include "support/server_frames.h"
#include "support/temp_folder.h"
#include "sway_tree.h"
#include "x_screen.h"

// Xlib's key names, last: its macros clash with other names.
#include <X11/keysym.h>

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
        env.insert(QStringLiteral("LSAN_OPTIONS"),
                   LeakCheckerOptions(folder(), "leak:libwayland-client\n"));
        return env;
    }

    // The command socket of the session's sway.
    std::string swaySocket() const {
        const auto& variables = session->programVariables();
        const auto socket = variables.find("SWAYSOCK");
        return socket == variables.end() ? std::string() : socket->second;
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
    // sway draws its floating windows in its own order, which XWayland's stacking follows only
    // for the window with the keys (the sheet takes none there).
    const auto sheetAbove = [&] {
        return GetParam().kind == Kind::Sway
                   ? SwayTree(swaySocket()).floatsAbove(scoreSheet(), table)
                   : screen->stackedAbove(local.hall.clientPid, scoreSheet(), table);
    };
    EXPECT_TRUE(local.waitUntil(sheetAbove)) << "the score sheet is not above the table";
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

// Under the tiling sway the windows that come up over the table by themselves (a robot's
// bubble, a player's card, the score sheet) float above it, as the table floats, and leave the
// keys with the chat line the person types into: sway gives every X window it maps the keys,
// unless a rule of its own says otherwise.
class SwayTable : public WaylandDesktop {
  protected:
    SwayPlacement placementOf(unsigned long window) const {
        return SwayTree(swaySocket()).placementOf(window);
    }

    // A place of the table picture on the screen, given in its pixels: the framed window holds
    // the picture 8 pixels in and 20 down.
    QPoint onTable(QPoint at) const {
        const auto place = screen->placeOf(screen->findWindow(kTableCaption));
        return place ? place->topLeft() + QPoint(8, 20) + at : QPoint();
    }

    bool waitUntil(const std::function<bool()>& done) {
        return hall.waitUntil(done, std::chrono::seconds(40));
    }

    // One of sway's commands, as its key bindings give them.
    void swayCommand(const QString& command) const {
        QProcess swaymsg;
        swaymsg.start(QStringLiteral("swaymsg"),
                      {QStringLiteral("--socket"), QString::fromStdString(swaySocket()), command});
        swaymsg.waitForFinished(10000);
    }

    // The four players seated, the person's click in the chat line, which gives the table the
    // keys, and the pointer out of the way.
    void seatWithTheKeys() {
        ASSERT_NO_FATAL_FAILURE(startSession(Kind::Sway));
        if (IsSkipped()) return;
        if (!support::FindOnPath("swaymsg")) GTEST_SKIP() << "no swaymsg (package sway)";
        if (!support::FindOnPath("grim")) {
            GTEST_SKIP() << "no grim (package grim) to read the screen";
        }
        writeFile(ProgramIn({}).parent_path() / "chat.txt", "[chat]\r\nnum=1\r\n1=hi\r\n");
        ASSERT_NO_FATAL_FAILURE(SeatFourPlayers(hall, server, *screen, ProgramIn(folder()),
                                                environment({}), std::chrono::seconds(40)));
        tableWindow = screen->findWindow(kTableCaption);
        screen->click(onTable({412, 748}));
        ASSERT_TRUE(waitUntil([&] { return placementOf(tableWindow).focused; }))
            << "the click into the chat line did not give the table the keys";
        screen->park();
    }

    SeatedTable seated() {
        return {[this](const auto& frame) { server.send(frame); },
                [this](QPoint at) { return onTable(at); }, *screen, hall,
                [this] {
                    server.stopListening();
                    server.dropConnection();
                }};
    }
    DesktopLook look() {
        return {[this](unsigned long shown) { return placementOf(shown).found; },
                [this](unsigned long shown) {
                    return SwayTree(swaySocket()).floatsAbove(shown, tableWindow);
                },
                [this] { return SwayScreen(session->programVariables()); },
                [](const QImage& shot, const std::string& window) {
                    KeepShot(shot, "in-place-sway-" + window);
                }};
    }

    // The programs end before their session does.
    void TearDown() override {
        hall.stop();
        if (HasFailure()) std::cerr << "hall output:\n" << hall.output.toStdString() << '\n';
        WaylandDesktop::TearDown();
    }

    support::FakeGameServer server;
    HallRun hall;
    // The table's window, once seatWithTheKeys() found it.
    unsigned long tableWindow = 0;
};

// A window that comes up over the table by itself: how it comes, how the test finds it.
struct SwayArrival {
    const char* name;
    std::function<void()> bringUp;
    std::function<unsigned long()> find;
};

TEST_F(SwayTable, WindowsComingUpByThemselvesFloatAndLeaveTheKeysWithTheChatLine) {
    ASSERT_NO_FATAL_FAILURE(startSession(Kind::Sway));
    if (IsSkipped()) return;
    if (!support::FindOnPath("swaymsg")) GTEST_SKIP() << "no swaymsg (package sway)";
    writeFile(ProgramIn({}).parent_path() / "chat.txt", "[chat]\r\nnum=1\r\n1=hi\r\n");
    ASSERT_NO_FATAL_FAILURE(SeatFourPlayers(hall, server, *screen, ProgramIn(folder()),
                                            environment({}), std::chrono::seconds(40)));
    const unsigned long table = screen->findWindow(kTableCaption);
    ASSERT_TRUE(placementOf(table).found) << "sway's tree, at its command socket, has no table";
    ASSERT_TRUE(placementOf(table).floating) << "sway tiled the table";
    screen->click(onTable({412, 748}));
    ASSERT_TRUE(waitUntil([&] { return placementOf(table).focused; }))
        << "the click into the chat line did not give the table the keys";
    screen->typeText("keys ");

    const SwayArrival arrivals[] = {
        {"a robot's bubble",
         [&] {
             server.send(support::BuildChat(
                 {.seat = kFourSeats[3], .phraseList = 1, .phraseNo = 1, .text = "hi"}));
         },
         [&] { return screen->findWindow(QStringLiteral("speakbox")); }},
        {"the left player's card",
         [&] {
             screen->hover(onTable({42, 46}));
         },
         [&] {
             return screen->windowSized(hall.clientPid, {220, 331});
         }},
        {"the score sheet",
         [&] {
             for (const std::uint8_t seat : kFourSeats) {
                 server.send(support::PlainHandResult(seat, seat == kFourSeats[0], 100));
             }
         },
         [&] { return screen->findWindow(kScoreCaption); }},
    };
    for (const SwayArrival& arrival : arrivals) {
        SCOPED_TRACE(arrival.name);
        arrival.bringUp();
        unsigned long shown = 0;
        // Mapped by sway (in its tree), so it decided then whether the window takes the keys.
        ASSERT_TRUE(waitUntil([&] {
            shown = arrival.find();
            return shown != 0 && placementOf(shown).found;
        })) << "it never came up";
        const SwayTree tree(swaySocket());
        EXPECT_TRUE(tree.placementOf(shown).floating) << "sway tiled it";
        EXPECT_TRUE(tree.floatsAbove(shown, table)) << "it shows beneath the table";
        EXPECT_FALSE(tree.placementOf(shown).focused) << "it took the keys";
        EXPECT_TRUE(tree.placementOf(table).focused) << "the table lost the keys";
    }
    screen->typeText("stay");
    screen->pressKeys({XK_Return});
    EXPECT_EQ(FirstSentChatLine(hall, server, std::chrono::seconds(40)), "player1说道： keys stay");
}

// sway centres every X window as it maps it, and again at every move the program asks of it
// through X: each window the game brings up over the table stands where the game puts it all
// the same, floats above the table within half a second of its map and five seconds on, and
// shows on sway's screen where it lies.
TEST_F(SwayTable, EachGameWindowStandsWhereTheGamePutsItAboveTheTable) {
    ASSERT_NO_FATAL_FAILURE(seatWithTheKeys());
    if (IsSkipped()) return;
    ExpectEachInPlaceAboveTheTable(seated(), look());
}

// sway centres every X window as it maps it: told the game's place ahead, it shows each window's
// first frame there, not in the middle of the screen for a moment. Its tree, read as fast as
// swaymsg answers from the bring-up on, never has the window anywhere else.
TEST_F(SwayTable, EachGameWindowComesUpWhereTheGamePutsIt) {
    ASSERT_NO_FATAL_FAILURE(seatWithTheKeys());
    if (IsSkipped()) return;
    ExpectEachComesUpInItsPlace(seated(), [this](unsigned long shown) -> std::optional<QPoint> {
        const SwayPlacement placed = placementOf(shown);
        return placed.found ? std::optional(placed.rect.topLeft()) : std::nullopt;
    });
}

// The notice of a connection given up comes after a minute of attempts: a case of its own, which
// runs beside the others.
TEST_F(SwayTable, TheGiveUpNoticeStandsWhereTheGamePutsItAboveTheTable) {
    ASSERT_NO_FATAL_FAILURE(seatWithTheKeys());
    if (IsSkipped()) return;
    const SeatedTable seatedTable = seated();
    DesktopLook desktop = look();
    // The client sends the table away as it gives up: to sway's scratchpad, which minimises
    // nothing. The notice then stands over the hall alone.
    desktop.aboveTheTable = [this](unsigned long shown) {
        const SwayTree tree(swaySocket());
        return tree.inScratchpad(tableWindow) || tree.floatsAbove(shown, tableWindow);
    };
    // The test's click would go by XWayland's stacking, not sway's: the notice comes up without
    // the keys, and there the table that holds them lies above it. The notice is left up.
    GameWindow notice = GiveUpNotice(seatedTable);
    notice.putAway = {};
    TableBefore before;
    ASSERT_NO_FATAL_FAILURE(SeeTheTable(seatedTable, desktop, before));
    ASSERT_NO_FATAL_FAILURE(ExpectInPlaceAboveTheTable(notice, seatedTable, desktop, before));
    // Nor does the hall the client restored as it gave up cover it.
    const SwayTree tree(swaySocket());
    const unsigned long hallWindow = screen->findWindow(kHallCaption);
    const unsigned long shown = notice.find();
    EXPECT_TRUE(!tree.placementOf(hallWindow).floating || tree.floatsAbove(shown, hallWindow))
        << "the hall covers the notice";
}

// sway minimises nothing: the boss key sends the table to sway's scratchpad, off the screen, and
// the player's showing of the scratchpad ($mod+minus) brings it back with the keys. The game
// hears of that as of the table's restore (it asks the hall to go again, and ends its playing on
// by itself), and the next F1 sends the table away again.
TEST_F(SwayTable, TheBossKeySendsTheTableToTheScratchpadAndItsShowBringsItBack) {
    ASSERT_NO_FATAL_FAILURE(seatWithTheKeys());
    if (IsSkipped()) return;
    const auto hallMinimises = [&] {
        return hall.output.count(QStringLiteral("received system command: minimise"));
    };
    for (int time = 1; time <= 3; ++time) {
        SCOPED_TRACE("time " + std::to_string(time));
        screen->pressKeys({XK_F1});
        ASSERT_TRUE(waitUntil([&] { return SwayTree(swaySocket()).inScratchpad(tableWindow); }))
            << "F1 left the table on the screen";
        const auto minimisesBefore = hallMinimises();
        swayCommand(QStringLiteral("scratchpad show"));
        EXPECT_TRUE(waitUntil([&] {
            const SwayTree tree(swaySocket());
            return !tree.inScratchpad(tableWindow) && tree.placementOf(tableWindow).focused;
        })) << "the scratchpad's show did not bring the table back with the keys";
        EXPECT_TRUE(waitUntil([&] { return hallMinimises() > minimisesBefore; }))
            << "the game did not hear of the restore: it plays on by itself";
    }
}

}  // namespace
}  // namespace app_test

// The windows the table brings up stand above it on the desktops players have: openbox with the
// table spanning a small screen (openbox stacks a borderless window of the screen's size above
// every other window while it has the keys), GNOME's mutter (which maps a window that takes no
// keys beneath the window that has them, and marks it as demanding attention), Xfce's xfwm4
// and KDE Plasma's KWin, compositing (which marks every window it is asked not to focus as
// demanding attention), and the tiling i3 (which floats the table, fixed in size, and the
// windows that come up over it).
// What stands above the table is read off the window manager's stacking order and off the
// screen's pixels where the window shows; the fake game server plays the table.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "four_seat_table.h"
#include "hall_run.h"
#include "private_screen_test.h"
#include "program_folder.h"
#include "stand_in_hall.h"
#include "support/fake_game_server.h"
#include "support/scoped_environment.h"
#include "support/server_frames.h"
#include "x_screen.h"

// Xlib's key names, last: its macros clash with other names.
#include <X11/keysym.h>

namespace app_test {
namespace {

using Frame = support::FakeGameServer::Frame;
using Kind = support::DesktopWindowManager::Kind;

const QString kScoreCaption = QStringLiteral("战绩板");
const QString kBubbleCaption = QStringLiteral("speakbox");
const QString kExitCaption = QStringLiteral("退出");
const QString kHistoryCaption = QStringLiteral("英雄榜");
constexpr const auto& kSeats = kFourSeats;

// Places on the table picture at the full scale, in its pixels: the reduced table (below
// 1024 x 768) shows the same at 800 / 1024; the framed window holds the picture 8 pixels in and
// 20 down.
const QPoint kLeftAvatar(42, 46);
const QPoint kToolbarExit(887, 746);
const QPoint kEmptyTable(492, 280);
const QPoint kChatLine(412, 748);
const QPoint kFramedInset(8, 20);
// The player information card's size on the screen.
const QSize kCardSize(220, 331);

// A sanitizer build of the client on a loaded machine is slow: every wait is generous.
constexpr auto kStepLimit = std::chrono::seconds(40);

struct Desktop {
    const char* name;
    Kind manager;
    support::ScreenSize size;
};

void PrintTo(const Desktop& desktop, std::ostream* out) {
    *out << desktop.name;
}

class WindowAboveTable;

// A window that comes over the table: how it comes (the person typing into the chat line
// meanwhile where `typedThrough`), and how the test finds it on the screen (0 while it is not
// there).
struct Arrival {
    const char* name;
    std::function<void(WindowAboveTable&)> bringUp;
    std::function<unsigned long(WindowAboveTable&)> find;
    bool typedThrough;
};

struct Case {
    Desktop desktop;
    Arrival window;
};

void PrintTo(const Case& tried, std::ostream* out) {
    *out << tried.desktop.name << ' ' << tried.window.name;
}

class TableDesktop : public PersonAtScreenTest {
  public:
    void send(const Frame& frame) { server.send(frame); }
    unsigned long window(const QString& caption) const { return screen->findWindow(caption); }
    unsigned long table() const { return window(kTableCaption); }

    // A screen point of the table picture, given in its pixels at the full scale.
    QPoint onTable(QPoint at) const {
        const auto place = screen->placeOf(table());
        if (!place) return {};
        const bool framed = place->width() > 1024;
        const double scale = place->width() < 1024 ? 800.0 / 1024.0 : 1.0;
        return place->topLeft() + (framed ? kFramedInset : QPoint()) +
               QPoint(int(at.x() * scale), int(at.y() * scale));
    }

    // The pointer over, or a click on, a place of the table picture.
    void screenHover(QPoint at) { screen->hover(onTable(at)); }
    void screenClick(QPoint at) { screen->click(onTable(at)); }

    // The client's shown window of this size.
    unsigned long windowSized(QSize size) const {
        return screen->windowSized(hall.clientPid, size);
    }

    // The hand's four results: the score sheet comes.
    void endHand() {
        send(support::PlainHandResult(kSeats[0], true, 300));
        send(support::PlainHandResult(kSeats[1], false, 200));
        send(support::PlainHandResult(kSeats[2], true, 100));
        send(support::PlainHandResult(kSeats[3], false, 200));
    }
    // The right seat's robot says a quick phrase: its bubble comes.
    void robotSpeaks() {
        send(support::BuildChat({.seat = kSeats[3], .phraseList = 1, .phraseNo = 1, .text = "hi"}));
    }

    // A see-through or shaped window changes less than all of its place.
    static constexpr double kShownShare = 0.25;

    bool waitUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds limit = kStepLimit) {
        return hall.waitUntil(done, limit);
    }
    // A click into the score sheet's first result list (it selects a line there, nothing more).
    void clickIntoTheSheet() {
        if (const auto origin = screen->origin(window(kScoreCaption))) {
            screen->click(*origin + QPoint(80, 300));
        }
    }
    // Whether the keyboard is with `shown`: the X server's focus, or the window manager's word
    // for it (_NET_WM_STATE_FOCUSED).
    bool keysWith(unsigned long shown) const {
        const auto states = screen->statesOf(shown);
        return screen->focusWindow() == shown ||
               std::count(states.begin(), states.end(), "_NET_WM_STATE_FOCUSED") > 0;
    }
    // Whether the table window holds the keys, or the window manager names it the active one.
    bool tableActive() const {
        const unsigned long tableWindow = table();
        return tableWindow != 0 &&
               (screen->focusWindow() == tableWindow || screen->activeWindow() == tableWindow);
    }
    // Whether `shown` lies above the table window in the window manager's stacking.
    bool aboveTheTable(unsigned long shown) const {
        return screen->stackedAbove(hall.clientPid, shown, table());
    }

  protected:
    void SetUp() override {
        PersonAtScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_NE(server.port(), 0);
        PrepareProgramFolder(folder());
        writeFile(ProgramIn({}).parent_path() / "chat.txt", "[chat]\r\nnum=1\r\n1=hi\r\n");
    }

    void TearDown() override {
        hall.stop();
        if (HasFailure()) std::cerr << "hall output:\n" << hall.output.toStdString() << '\n';
        PersonAtScreenTest::TearDown();
    }

    void seatAtTable() {
        ASSERT_NO_FATAL_FAILURE(SeatFourPlayers(hall, server, *screen, ProgramIn(folder()),
                                                ProgramEnvironment(xvfb->display(), folder()),
                                                kStepLimit));
        screen->park();
    }

    // A click into the chat line, once the table has the keyboard.
    void clickIntoChatLine() {
        screen->click(onTable(kChatLine));
        ASSERT_TRUE(waitUntil([&] {
            const unsigned long focus = screen->focusWindow();
            return focus == 0 || focus == table();
        })) << "the click did not give the table the keyboard";
    }

    // The text of the first chat line the client sent, once it came.
    std::string firstSentLine() { return FirstSentChatLine(hall, server, kStepLimit); }

    // How much of the window's place on the screen changed from `before` (the table alone): a
    // window beneath the table changes nothing there.
    double shareChanged(const QImage& before, unsigned long shown) const {
        const auto place = screen->placeOf(shown);
        if (!place) return 0;
        const QRect area = place->intersected(before.rect());
        const QImage after = screen->grab(area);
        if (after.size() != area.size() || area.isEmpty()) return 0;
        int changed = 0;
        for (int y = 0; y < area.height(); ++y) {
            for (int x = 0; x < area.width(); ++x) {
                const QRgb was = before.pixel(area.left() + x, area.top() + y);
                const QRgb now = after.pixel(x, y);
                changed +=
                    std::max({std::abs(qRed(was) - qRed(now)), std::abs(qGreen(was) - qGreen(now)),
                              std::abs(qBlue(was) - qBlue(now))}) > 24
                        ? 1
                        : 0;
            }
        }
        return double(changed) / (area.width() * area.height());
    }

    void saveScreen(const std::string& name) {
        const auto shots = std::filesystem::path(KORVASH_BUILD_DIR) / "screenshots";
        std::filesystem::create_directories(shots);
        EXPECT_TRUE(screen->grabScreen().save(QString::fromStdString((shots / name).string())));
    }

    // What a look at `shown` found: its place in the stacking and on the screen, and the share
    // of its place that changed from `before`.
    struct Sight {
        bool above = false;
        QRect place;
        double changed = 0;
        bool showsAbove() const { return above && changed > kShownShare; }
    };

    Sight lookAt(const QImage& before, unsigned long shown) const {
        return {aboveTheTable(shown), screen->placeOf(shown).value_or(QRect()),
                shareChanged(before, shown)};
    }

    static void expectAboveTheTable(const Sight& sight, const std::string& what) {
        EXPECT_TRUE(sight.above) << what << " lies beneath the table in the stacking";
        EXPECT_GT(sight.changed, kShownShare)
            << what << " does not show on the screen where it lies, at " << sight.place.x() << ","
            << sight.place.y() << " " << sight.place.width() << "x" << sight.place.height();
    }

    // A window manager marks a window that comes up without the keys as demanding attention as
    // it maps it (with WM_STATE), and the client has the mark dropped. For a window seen on
    // the screen, so mapped by the manager: the mark goes, the client's removal maybe still
    // on its way (or the window goes, a withdrawn window keeping no states).
    bool leftUnmarked(unsigned long shown) {
        return waitUntil([&] {
            const auto states = screen->statesOf(shown);
            return std::count(states.begin(), states.end(), "_NET_WM_STATE_DEMANDS_ATTENTION") == 0;
        });
    }

    support::ScopedEnvironment scopedEnvironment;
    support::FakeGameServer server;
    HallRun hall;
};

class WindowAboveTable : public TableDesktop, public ::testing::WithParamInterface<Case> {
  protected:
    WindowManagerKind windowManagerKind() const override { return GetParam().desktop.manager; }
    support::ScreenSize screenSize() const override { return GetParam().desktop.size; }
};

// The window comes up over the table: above it in the stacking, drawn on the screen where it
// lies, not announced as demanding attention, and (for a window that comes up by itself while
// the person types) without taking a key from the chat line.
TEST_P(WindowAboveTable, ComesUpOverTheTable) {
    const Arrival& arrival = GetParam().window;
    ASSERT_NO_FATAL_FAILURE(seatAtTable());
    if (arrival.typedThrough) {
        ASSERT_NO_FATAL_FAILURE(clickIntoChatLine());
        screen->typeText("keys ");
    }
    screen->park();
    const QImage before = screen->settledGrab();
    arrival.bringUp(*this);
    unsigned long shown = 0;
    ASSERT_TRUE(waitUntil([&] { return (shown = arrival.find(*this)) != 0; }))
        << "no " << arrival.name << " came up";
    // Placed, stacked and drawn (a bubble fades in; the client holds still through a table's
    // closing). What the look that ended the wait saw is what is checked: a bubble fades out
    // and goes a few seconds later, maybe before another look.
    Sight sight;
    waitUntil([&] {
        shown = arrival.find(*this);
        if (shown == 0) return false;
        sight = lookAt(before, shown);
        return sight.showsAbove();
    });
    ASSERT_NE(shown, 0u) << arrival.name << " went again";
    saveScreen("above-table-" + std::string(GetParam().desktop.name) + "-" + arrival.name + ".png");
    expectAboveTheTable(sight, arrival.name);
    EXPECT_TRUE(leftUnmarked(shown)) << arrival.name << " demands attention";
    if (arrival.typedThrough) {
        screen->typeText("stay");
        screen->pressKeys({XK_Return});
        EXPECT_EQ(firstSentLine(), "player1说道： keys stay");
    }
}

const Arrival kScoreSheet{"ScoreSheet", [](WindowAboveTable& t) { t.endHand(); },
                          [](WindowAboveTable& t) { return t.window(kScoreCaption); }, true};
const Arrival kRobotsBubble{"RobotsBubble", [](WindowAboveTable& t) { t.robotSpeaks(); },
                            [](WindowAboveTable& t) { return t.window(kBubbleCaption); }, true};
const Arrival kInformationCard{"InformationCard",
                               [](WindowAboveTable& t) { t.screenHover(kLeftAvatar); },
                               [](WindowAboveTable& t) { return t.windowSized(kCardSize); }, true};
// The person clicks the score sheet at a hand's end, which takes the keys, then points at an
// avatar: the card comes up beneath the sheet, which stays above everything, and above the
// table.
const Arrival kInformationCardWhileTheSheetHasTheKeys{
    "InformationCardWhileTheSheetHasTheKeys",
    [](WindowAboveTable& t) {
        t.endHand();
        unsigned long sheet = 0;
        t.waitUntil([&] {
            sheet = t.window(kScoreCaption);
            return sheet != 0 && t.aboveTheTable(sheet);
        });
        t.clickIntoTheSheet();
        if (!t.waitUntil([&] { return sheet != 0 && t.keysWith(sheet); })) {
            ADD_FAILURE() << "the click did not give the score sheet the keys";
        }
        t.screenHover(kLeftAvatar);
    },
    [](WindowAboveTable& t) { return t.windowSized(kCardSize); }, false};
// The person opens the exit dialog, then clicks the table while it waits for its answer.
const Arrival kExitDialogAfterTableClick{
    "ExitDialogAfterTableClick",
    [](WindowAboveTable& t) {
        t.screenClick(kToolbarExit);
        // Up and above the table, so the click lands on the table while the dialog waits.
        t.waitUntil([&] {
            const unsigned long dialog = t.window(kExitCaption);
            return dialog != 0 && t.aboveTheTable(dialog);
        });
        t.screenClick(kEmptyTable);
        // The manager is done with the click once it activated the table: by then it would
        // have brought the table over the dialog, were it to.
        EXPECT_TRUE(t.waitUntil([&] { return t.tableActive(); }))
            << "the click on the table never activated it";
    },
    [](WindowAboveTable& t) { return t.window(kExitCaption); }, false};
// The server closes the table: the history comes with the closing dialog.
const Arrival kHistoryAtClosing{
    "HistoryAtTableClosing",
    [](WindowAboveTable& t) { t.send(support::BuildTableClosed({.text = "closed"})); },
    [](WindowAboveTable& t) { return t.window(kHistoryCaption); }, false};

constexpr Desktop kOpenbox1024{"openbox_1024x768", Kind::Openbox, {1024, 768}};
constexpr Desktop kOpenbox800{"openbox_800x600", Kind::Openbox, {800, 600}};
constexpr Desktop kMutter1280{"mutter_1280x1024", Kind::Mutter, {1280, 1024}};
constexpr Desktop kXfwm1024{"xfwm4_1024x768", Kind::Xfwm4, {1024, 768}};
constexpr Desktop kKWin1280{"kwin_1280x1024", Kind::KWin, {1280, 1024}};
constexpr Desktop kI3_1024{"i3_1024x768", Kind::I3, {1024, 768}};

INSTANTIATE_TEST_SUITE_P(
    Desktops, WindowAboveTable,
    ::testing::Values(Case{kOpenbox1024, kScoreSheet}, Case{kOpenbox1024, kRobotsBubble},
                      Case{kOpenbox1024, kInformationCard},
                      Case{kOpenbox1024, kExitDialogAfterTableClick},
                      Case{kOpenbox1024, kHistoryAtClosing}, Case{kOpenbox800, kScoreSheet},
                      Case{kOpenbox800, kRobotsBubble}, Case{kOpenbox800, kInformationCard},
                      Case{kOpenbox800, kExitDialogAfterTableClick}, Case{kMutter1280, kScoreSheet},
                      Case{kMutter1280, kRobotsBubble}, Case{kMutter1280, kInformationCard},
                      Case{kMutter1280, kHistoryAtClosing},
                      Case{kMutter1280, kInformationCardWhileTheSheetHasTheKeys},
                      Case{kXfwm1024, kScoreSheet}, Case{kXfwm1024, kInformationCard},
                      Case{kKWin1280, kScoreSheet}, Case{kKWin1280, kRobotsBubble},
                      Case{kKWin1280, kInformationCard}, Case{kKWin1280, kHistoryAtClosing},
                      Case{kKWin1280, kInformationCardWhileTheSheetHasTheKeys},
                      Case{kI3_1024, kScoreSheet}, Case{kI3_1024, kRobotsBubble},
                      Case{kI3_1024, kInformationCard}, Case{kI3_1024, kExitDialogAfterTableClick},
                      Case{kI3_1024, kHistoryAtClosing}),
    [](const ::testing::TestParamInfo<Case>& info) {
        return std::string(info.param.desktop.name) + "_" + info.param.window.name;
    });

// A window that came up by itself, long on the screen, is marked as demanding attention by the
// window manager (as KWin marks a window whose activation it refused): the mark stays. The
// person types in the chat line meanwhile: once a line typed after the mark goes out, the client
// has heard of it, and a state the test asks for then comes after anything the client asked.
class AWindowMarkedLater : public TableDesktop, public ::testing::WithParamInterface<Desktop> {
  protected:
    WindowManagerKind windowManagerKind() const override { return GetParam().manager; }
    support::ScreenSize screenSize() const override { return GetParam().size; }

    // Asks the window manager for a state of the sheet's and waits until the sheet has it so.
    bool setAndSee(unsigned long sheet, const char* state, bool on) {
        screen->setState(sheet, state, on);
        return waitUntil([&] {
            const auto states = screen->statesOf(sheet);
            return (std::count(states.begin(), states.end(), state) > 0) == on;
        });
    }
};

TEST_P(AWindowMarkedLater, KeepsTheMarkOfDemandingAttention) {
    ASSERT_NO_FATAL_FAILURE(seatAtTable());
    ASSERT_NO_FATAL_FAILURE(clickIntoChatLine());
    screen->park();
    const QImage before = screen->settledGrab();
    endHand();
    unsigned long sheet = 0;
    // Drawn: the client has handled the sheet's arrival (its map notification comes before the
    // exposure it draws at), and anything it asked of the manager then went out before.
    ASSERT_TRUE(waitUntil([&] {
        sheet = window(kScoreCaption);
        return sheet != 0 && lookAt(before, sheet).showsAbove();
    })) << "no score sheet came up over the table";
    constexpr const char* kMark = "_NET_WM_STATE_DEMANDS_ATTENTION";
    constexpr const char* kFence = "_NET_WM_STATE_SKIP_PAGER";
    screen->setState(sheet, kMark, true);
    ASSERT_TRUE(setAndSee(sheet, kFence, true)) << "the window manager keeps no pager state";
    screen->typeText("later");
    screen->pressKeys({XK_Return});
    ASSERT_EQ(firstSentLine(), "player1说道： later");
    ASSERT_TRUE(setAndSee(sheet, kFence, false)) << "the window manager keeps no pager state";
    const auto states = screen->statesOf(sheet);
    EXPECT_EQ(std::count(states.begin(), states.end(), kMark), 1)
        << "the mark the window manager set was dropped";
}

INSTANTIATE_TEST_SUITE_P(Desktops, AWindowMarkedLater, ::testing::Values(kOpenbox1024, kKWin1280),
                         [](const ::testing::TestParamInfo<Desktop>& info) {
                             return std::string(info.param.name);
                         });

// The table spanning the smallest screen under openbox: the sheet at a hand's end and a robot's
// bubble over it both show, together.
class SmallScreenTable : public TableDesktop {
  protected:
    support::ScreenSize screenSize() const override { return {800, 600}; }
};

TEST_F(SmallScreenTable, TheSheetAndABubbleShowTogetherOverTheTable) {
    ASSERT_NO_FATAL_FAILURE(seatAtTable());
    const QImage before = screen->settledGrab();
    endHand();
    ASSERT_TRUE(waitUntil([&] { return window(kScoreCaption) != 0; })) << "no score sheet";
    robotSpeaks();
    ASSERT_TRUE(waitUntil([&] { return window(kBubbleCaption) != 0; })) << "no bubble";
    screen->park();
    // Placed, stacked and drawn (the bubble fades in), as one look saw both: the bubble fades
    // out and goes a few seconds later.
    Sight sheet;
    Sight bubble;
    waitUntil([&] {
        sheet = lookAt(before, window(kScoreCaption));
        bubble = lookAt(before, window(kBubbleCaption));
        return sheet.showsAbove() && bubble.showsAbove();
    });
    saveScreen("sheet-and-bubble-openbox_800x600.png");
    expectAboveTheTable(sheet, "the score sheet");
    expectAboveTheTable(bubble, "the bubble");
}

}  // namespace
}  // namespace app_test

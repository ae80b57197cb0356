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
#include <vector>

#include "four_seat_table.h"
#include "hall_messages.h"
#include "support/server_frames.h"
#include "table_desktop.h"
#include "x_screen.h"

// Xlib's key names, last: its macros clash with other names.
#include <X11/keysym.h>

namespace app_test {
namespace {

using Kind = support::DesktopWindowManager::Kind;

// In the windows' own pixels: the exit dialog's 取消, the chat history's 关闭, the score sheet's
// close mark.
const QPoint kDialogCancel(187, 115);
const QPoint kChatClose(311, 11);
const QPoint kSheetClose(604, 20);
// The chat history's text, the toolbar's 历史 and the middle of the table picture.
const QPoint kChatHistoryBody(150, 120);
const QPoint kToolbarHistory(747, 745);
const QPoint kTableMiddle(512, 384);

struct Desktop {
    const char* name;
    Kind manager;
    support::ScreenSize size;
    // The desktop's panel and dock lie beneath the full-screen table along the screen's top and
    // bottom: those rows stay the table's own while a window is up over it.
    bool panelsBeneath = false;
};

void PrintTo(const Desktop& desktop, std::ostream* out) {
    *out << desktop.name;
}

class WindowAboveTable;

// A window that comes over the table: how it comes (the person typing into the chat line
// meanwhile where `typedThrough`), how the test finds it on the screen (0 while it is not
// there), and, for one the person answers, the click that sends it away again.
struct Arrival {
    const char* name;
    std::function<void(WindowAboveTable&)> bringUp;
    std::function<unsigned long(WindowAboveTable&)> find;
    bool typedThrough;
    std::function<void(WindowAboveTable&, unsigned long shown)> answer = {};
    // Once it went, the next hand ends and its sheet comes up over the table, which is still
    // where it was.
    bool thenNextHand = false;
};

struct Case {
    Desktop desktop;
    Arrival window;
};

void PrintTo(const Case& tried, std::ostream* out) {
    *out << tried.desktop.name << ' ' << tried.window.name;
}

class WindowAboveTable : public TableDesktop, public ::testing::WithParamInterface<Case> {
  public:
    // Types `text` and Enter where the keys are: the chat line the client sent, once it came.
    std::string sayLine(const std::string& text) {
        screen->typeText(text);
        screen->pressKeys({XK_Return});
        return firstSentLine();
    }

    void pressEscape() { screen->pressKeys({XK_Escape}); }
    void screenDoubleClick(QPoint at) { screen->doubleClick(onTable(at)); }

    // Whether the window manager keeps the table in its full-screen state.
    bool tableFullScreen() const {
        const auto states = screen->statesOf(table());
        return std::count(states.begin(), states.end(), "_NET_WM_STATE_FULLSCREEN") > 0;
    }

    // The table is where it was, in the state it was (full-screen or not), as the window
    // manager settles it.
    void expectTableKept(const QRect& place, bool fullScreen, const std::string& when) {
        EXPECT_TRUE(waitUntil([&] {
            return screen->placeOf(table()).value_or(QRect()) == place &&
                   tableFullScreen() == fullScreen;
        })) << "the table did not stay where it was "
            << when << ": at " << screen->placeOf(table()).value_or(QRect()).y()
            << (tableFullScreen() ? ", full-screen" : ", not full-screen");
    }

    // The rows along the screen's top and bottom where the desktop's panel and dock lie beneath
    // the full-screen table, less where `shown` covers them.
    std::vector<QRect> panelRowsBeside(const QRect& shown) const {
        const QSize whole = screen->size();
        std::vector<QRect> rows;
        for (const QRect row : {QRect(0, 0, whole.width(), kPanelRows),
                                QRect(0, whole.height() - kDockRows, whole.width(), kDockRows)}) {
            if (!row.intersects(shown)) {
                rows.push_back(row);
                continue;
            }
            if (shown.left() > 0) rows.emplace_back(0, row.top(), shown.left(), row.height());
            if (shown.right() < whole.width() - 1) {
                rows.emplace_back(shown.right() + 1, row.top(), whole.width() - shown.right() - 1,
                                  row.height());
            }
        }
        return rows;
    }

    // Those rows show what they showed `before` (the table), not the panel nor the dock.
    void expectPanelRowsTheTables(const QImage& before, const QRect& shown,
                                  const std::string& what) {
        double changed = 0;
        // The manager restacks the table, and the dock slides in, a moment after the window came.
        waitUntil(
            [&] {
                changed = 0;
                for (const QRect& row : panelRowsBeside(shown)) {
                    changed = std::max(changed, shareChanged(before, row));
                }
                return changed > kPanelShows;
            },
            std::chrono::seconds(2));
        EXPECT_LT(changed, kPanelShows)
            << "the desktop's panel or dock shows over the table while " << what << " is up";
    }

  protected:
    // Xfce's default top panel and its dock.
    static constexpr int kPanelRows = 26;
    static constexpr int kDockRows = 48;
    static constexpr double kPanelShows = 0.05;

    WindowManagerKind windowManagerKind() const override { return GetParam().desktop.manager; }
    // Each case ends its client, which leaves the desktop as it found it.
    bool sharesDesktop() const override { return true; }
    support::ScreenSize screenSize() const override { return GetParam().desktop.size; }
};

// The window comes up over the table: above it in the stacking, drawn on the screen where it
// lies, not announced as demanding attention, (for a window that comes up by itself while the
// person types) without taking a key from the chat line, and (for one the person answers) taking
// the click that sends it away. The table stays where it was, whole, throughout.
TEST_P(WindowAboveTable, ComesUpOverTheTable) {
    const Arrival& arrival = GetParam().window;
    ASSERT_NO_FATAL_FAILURE(seatAtTable());
    if (arrival.typedThrough) {
        ASSERT_NO_FATAL_FAILURE(clickIntoChatLine());
        screen->typeText("keys ");
    }
    screen->park();
    const QImage before = screen->settledGrab();
    const QRect tablePlace = screen->placeOf(table()).value_or(QRect());
    const bool fullScreen = tableFullScreen();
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
    EXPECT_EQ(screen->placeOf(table()).value_or(QRect()), tablePlace)
        << "the table moved as " << arrival.name << " came up";
    // One entry in a taskbar for the game: the table's.
    const std::vector<unsigned long> tableAlone{table()};
    EXPECT_TRUE(waitUntil([&] { return screen->taskbarEntriesOf(hall.clientPid) == tableAlone; }))
        << "a taskbar lists " << screen->taskbarEntriesOf(hall.clientPid).size()
        << " windows of the game while " << arrival.name << " is up";
    if (GetParam().desktop.panelsBeneath) {
        expectPanelRowsTheTables(before, sight.place, arrival.name);
    }
    if (arrival.typedThrough) {
        screen->typeText("stay");
        screen->pressKeys({XK_Return});
        EXPECT_EQ(firstSentLine(), "player1说道： keys stay");
    }
    if (arrival.answer) {
        arrival.answer(*this, shown);
        EXPECT_TRUE(waitUntil([&] { return arrival.find(*this) == 0; }))
            << "the click did not reach " << arrival.name;
        expectTableKept(tablePlace, fullScreen, "after " + std::string(arrival.name) + " went");
    }
    if (arrival.thenNextHand) {
        endHand();
        EXPECT_TRUE(waitUntil([&] {
            const unsigned long sheet = window(kScoreCaption);
            return sheet != 0 && lookAt(before, sheet).showsAbove();
        })) << "no score sheet came up over the table at the next hand";
        expectTableKept(tablePlace, fullScreen, "at the next hand");
    }
}

// A click at a point of the window, in its own pixels.
std::function<void(WindowAboveTable&, unsigned long)> ClickAt(QPoint at) {
    return [at](WindowAboveTable& t, unsigned long shown) { t.clickIn(shown, at); };
}

const Arrival kScoreSheet{"ScoreSheet", [](WindowAboveTable& t) { t.endHand(); },
                          [](WindowAboveTable& t) { return t.window(kScoreCaption); }, true};
// The same, closed with its close mark.
const Arrival kScoreSheetClosed{"ScoreSheetClosed", kScoreSheet.bringUp, kScoreSheet.find, true,
                                ClickAt(kSheetClose)};
const Arrival kRobotsBubble{"RobotsBubble", [](WindowAboveTable& t) { t.robotSpeaks(); },
                            [](WindowAboveTable& t) { return t.window(kBubbleCaption); }, true};
const Arrival kInformationCard{"InformationCard",
                               [](WindowAboveTable& t) { t.screenHover(kLeftAvatar); },
                               [](WindowAboveTable& t) { return t.windowSized(kCardSize); }, true};
// The person clicks the score sheet at a hand's end, which leaves the keys with the table (the
// sheet is never typed into), then points at an avatar: the card comes up beneath the sheet,
// which stays above everything, and above the table.
const Arrival kInformationCardAfterAClickOnTheSheet{
    "InformationCardAfterAClickOnTheSheet",
    [](WindowAboveTable& t) {
        t.endHand();
        unsigned long sheet = 0;
        t.waitUntil([&] {
            sheet = t.window(kScoreCaption);
            return sheet != 0 && t.aboveTheTable(sheet);
        });
        t.clickIntoTheSheet();
        t.screenHover(kLeftAvatar);
        // The card came after the click: the manager and the client were done with the click.
        t.waitUntil([&] { return t.windowSized(kCardSize) != 0; });
        if (sheet != 0 && t.keysWith(sheet)) {
            ADD_FAILURE() << "the click gave the score sheet the keys";
        }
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
// The person opens the exit dialog and answers it with 取消.
const Arrival kExitDialog{"ExitDialog", [](WindowAboveTable& t) { t.screenClick(kToolbarExit); },
                          [](WindowAboveTable& t) { return t.window(kExitCaption); }, false,
                          ClickAt(kDialogCancel)};
// The person clicks the felt and double-clicks 战绩: the score sheet, which stays above every
// window, comes up without the keys, as the second click leaves them with the table. Esc there then
// brings the exit dialog up with the keys, over the table and beneath the sheet (where it lies
// whole). Asked to map it with the keys, mutter refuses them to a window that one staying above
// covers, and stacks it beneath the window with the keys.
const Arrival kExitDialogByEscBeneathTheSheet{
    "ExitDialogByEscBeneathTheSheet",
    [](WindowAboveTable& t) {
        // The felt takes the table's keys (Esc is the felt's).
        t.screenClick(kEmptyTable);
        t.screenDoubleClick(kToolbarScores);
        t.waitUntil([&] {
            const unsigned long sheet = t.window(kScoreCaption);
            return sheet != 0 && t.aboveTheTable(sheet);
        });
        t.pressEscape();
        unsigned long dialog = 0;
        if (!t.waitUntil([&] {
                dialog = t.window(kExitCaption);
                return dialog != 0 && t.keysWith(dialog);
            })) {
            ADD_FAILURE() << "the exit dialog came up without the keys";
        }
    },
    [](WindowAboveTable& t) { return t.window(kExitCaption); }, false};
// The person opens the score sheet with 战绩 and closes it with 战绩 again.
const Arrival kScoreSheetOfTheToolbar{
    "ScoreSheetOfTheToolbar", [](WindowAboveTable& t) { t.screenClick(kToolbarScores); },
    [](WindowAboveTable& t) { return t.window(kScoreCaption); }, false,
    [](WindowAboveTable& t, unsigned long) { t.screenClickAgain(kToolbarScores); }};
// The person opens the chat history with 聊天 and closes it with its 关闭.
const Arrival kChatHistory{"ChatHistory", [](WindowAboveTable& t) { t.screenClick(kToolbarChat); },
                           [](WindowAboveTable& t) { return t.window(kChatHistoryCaption); }, false,
                           ClickAt(kChatClose)};
// The person opens the chat history with 聊天, says a line in the table's chat line while it
// shows, and closes it with its 关闭.
const Arrival kChatHistoryWithALineSaid{
    "ChatHistoryWithALineSaid", [](WindowAboveTable& t) { t.screenClick(kToolbarChat); },
    [](WindowAboveTable& t) { return t.window(kChatHistoryCaption); }, false,
    [](WindowAboveTable& t, unsigned long shown) {
        t.screenClick(kChatLine);
        EXPECT_EQ(t.sayLine("seen"), "player1说道： seen");
        t.clickIn(shown, kChatClose);
    }};
// The person opens the history with 历史 and closes it with 历史 again.
const Arrival kHistoryOfTheToolbar{
    "HistoryOfTheToolbar", [](WindowAboveTable& t) { t.screenClick(kToolbarHistory); },
    [](WindowAboveTable& t) { return t.window(kHeroListCaption); }, false,
    [](WindowAboveTable& t, unsigned long) { t.screenClickAgain(kToolbarHistory); }};
// The score sheet at a hand's end closed with its close mark, then the next hand.
const Arrival kScoreSheetClosedThenNextHand{"ScoreSheetClosedThenNextHand",
                                            kScoreSheet.bringUp,
                                            kScoreSheet.find,
                                            true,
                                            ClickAt(kSheetClose),
                                            true};
// The score sheet comes at a hand's end under the pointer, which rests over the middle of the
// table while the person types (where the keys follow the pointer, i3's way).
const Arrival kScoreSheetUnderThePointer{"ScoreSheetUnderThePointer",
                                         [](WindowAboveTable& t) {
                                             t.screenHover(kTableMiddle);
                                             t.endHand();
                                         },
                                         kScoreSheet.find, true};
// The person opens the chat history with 聊天, clicks into the table's chat line, then into the
// chat history, which takes the keys, says a line at the table, back with the keys, and closes
// the chat history with its 关闭; then the next hand.
const Arrival kChatHistoryClicked{
    "ChatHistoryClicked",
    [](WindowAboveTable& t) { t.screenClick(kToolbarChat); },
    [](WindowAboveTable& t) { return t.window(kChatHistoryCaption); },
    false,
    [](WindowAboveTable& t, unsigned long shown) {
        // i3 hands the keys on as the pointer comes in, before the client has taken the click,
        // and the client asks for the clicked window's activation as it takes it: each click
        // is taken before the next, as a person's slower hand leaves time for, or the late
        // activation takes the keys back from the window clicked after.
        t.screenClick(kChatLine);
        t.waitUntil([&] { return t.tableActive(); });
        EXPECT_TRUE(t.clientCaughtUp()) << "the client does not answer";
        t.clickIn(shown, kChatHistoryBody);
        if (!t.waitUntil([&] { return t.keysWith(shown); })) {
            ADD_FAILURE() << "the click did not give the chat history the keys";
        }
        EXPECT_TRUE(t.clientCaughtUp()) << "the client does not answer";
        // The keys follow the click once the manager has turned to the table: typed sooner,
        // they reach the chat history, as they would a person's.
        t.screenClick(kChatLine);
        EXPECT_TRUE(t.waitUntil([&] { return t.tableActive(); }))
            << "the click did not give the table the keys back";
        EXPECT_EQ(t.sayLine("back"), "player1说道： back");
        t.clickIn(shown, kChatClose);
    },
    true};
// The server closes the table: the history comes with the closing dialog.
const Arrival kHistoryAtClosing{
    "HistoryAtTableClosing",
    [](WindowAboveTable& t) { t.send(support::BuildTableClosed({.text = "closed"})); },
    [](WindowAboveTable& t) { return t.window(kHeroListCaption); }, false};

constexpr Desktop kOpenbox1024{"openbox_1024x768", Kind::Openbox, {1024, 768}};
constexpr Desktop kOpenbox800{"openbox_800x600", Kind::Openbox, {800, 600}};
constexpr Desktop kMutter1280{"mutter_1280x1024", Kind::Mutter, {1280, 1024}};
constexpr Desktop kXfwm1024{"xfwm4_1024x768", Kind::Xfwm4, {1024, 768}};
constexpr Desktop kKWin1280{"kwin_1280x1024", Kind::KWin, {1280, 1024}};
constexpr Desktop kI3_1024{"i3_1024x768", Kind::I3, {1024, 768}};
// i3 as Debian ships it, with i3bar along the bottom: the table full-screen over it, also where
// the screen is wider than the table but the bar leaves less than its height.
constexpr Desktop kI3Bar1024{"i3bar_1024x768", Kind::I3AsShipped, {1024, 768}};
constexpr Desktop kI3Bar1366{"i3bar_1366x768", Kind::I3AsShipped, {1366, 768}};
// The same on larger screens, where the framed table floats beside the bar.
constexpr Desktop kI3Bar1280{"i3bar_1280x1024", Kind::I3AsShipped, {1280, 1024}};
constexpr Desktop kI3Bar1920{"i3bar_1920x1080", Kind::I3AsShipped, {1920, 1080}};
constexpr Desktop kGnomeShell1280{"gnome_shell_1280x1024", Kind::GnomeShell, {1280, 1024}};
// Desktops with their real panels, the table full-screen over them.
constexpr Desktop kMate1024{"mate_1024x768", Kind::Mate, {1024, 768}};
constexpr Desktop kMate800{"mate_800x600", Kind::Mate, {800, 600}};
constexpr Desktop kXfceBottom1024{"xfce_1024x768_BottomPanel", Kind::XfceBottomPanel, {1024, 768}};
constexpr Desktop kXfceTop1024{"xfce_1024x768_TopPanel", Kind::XfceTopPanel, {1024, 768}};
constexpr Desktop kTint2_1024{"openbox_tint2_1024x768", Kind::OpenboxTint2, {1024, 768}};
// Xfce as Debian ships it: the panel along the top and the dock, hiding itself, along the bottom.
constexpr Desktop kXfceShipped1024{"xfce_shipped_1024x768", Kind::XfceAsShipped, {1024, 768}, true};
constexpr Desktop kXfceShipped1366{"xfce_shipped_1366x768", Kind::XfceAsShipped, {1366, 768}, true};

INSTANTIATE_TEST_SUITE_P(
    Desktops, WindowAboveTable,
    ::testing::Values(
        Case{kOpenbox1024, kScoreSheet}, Case{kOpenbox1024, kRobotsBubble},
        Case{kOpenbox1024, kInformationCard}, Case{kOpenbox1024, kExitDialogAfterTableClick},
        Case{kOpenbox1024, kHistoryAtClosing}, Case{kOpenbox800, kScoreSheet},
        Case{kOpenbox800, kRobotsBubble}, Case{kOpenbox800, kInformationCard},
        Case{kOpenbox800, kExitDialogAfterTableClick}, Case{kMutter1280, kScoreSheet},
        Case{kMutter1280, kRobotsBubble}, Case{kMutter1280, kInformationCard},
        Case{kMutter1280, kHistoryAtClosing},
        Case{kMutter1280, kInformationCardAfterAClickOnTheSheet}, Case{kXfwm1024, kScoreSheet},
        Case{kXfwm1024, kInformationCard}, Case{kKWin1280, kScoreSheet},
        Case{kKWin1280, kRobotsBubble}, Case{kKWin1280, kInformationCard},
        Case{kKWin1280, kHistoryAtClosing}, Case{kKWin1280, kInformationCardAfterAClickOnTheSheet},
        Case{kI3_1024, kScoreSheet}, Case{kI3_1024, kRobotsBubble},
        Case{kI3_1024, kInformationCard}, Case{kI3_1024, kExitDialogAfterTableClick},
        Case{kI3_1024, kHistoryAtClosing}, Case{kI3Bar1024, kScoreSheetOfTheToolbar},
        Case{kI3Bar1024, kChatHistory}, Case{kI3Bar1024, kExitDialog},
        Case{kI3Bar1366, kScoreSheet}, Case{kI3Bar1366, kRobotsBubble},
        Case{kI3Bar1366, kInformationCard}, Case{kI3Bar1366, kHistoryAtClosing},
        Case{kI3Bar1280, kScoreSheetClosed}, Case{kI3Bar1280, kRobotsBubble},
        Case{kI3Bar1280, kInformationCard}, Case{kI3Bar1280, kHistoryAtClosing},
        Case{kI3Bar1920, kScoreSheetClosed}, Case{kI3Bar1920, kHistoryAtClosing},
        Case{kGnomeShell1280, kScoreSheet}, Case{kGnomeShell1280, kExitDialog},
        Case{kGnomeShell1280, kExitDialogByEscBeneathTheSheet}, Case{kMate1024, kScoreSheet},
        Case{kMate1024, kRobotsBubble}, Case{kMate1024, kExitDialog},
        Case{kMate1024, kChatHistoryWithALineSaid}, Case{kMate800, kScoreSheet},
        Case{kMate800, kRobotsBubble}, Case{kMate800, kExitDialog},
        Case{kMate800, kChatHistoryWithALineSaid}, Case{kXfceBottom1024, kScoreSheet},
        Case{kXfceBottom1024, kExitDialog}, Case{kXfceBottom1024, kChatHistoryWithALineSaid},
        Case{kTint2_1024, kScoreSheet}, Case{kTint2_1024, kExitDialog},
        Case{kI3Bar1024, kScoreSheetClosedThenNextHand}, Case{kI3Bar1024, kChatHistoryClicked},
        Case{kI3Bar1024, kScoreSheetUnderThePointer}, Case{kI3Bar1280, kScoreSheetUnderThePointer},
        Case{kXfceShipped1024, kScoreSheet}, Case{kXfceShipped1024, kScoreSheetOfTheToolbar},
        Case{kXfceShipped1024, kChatHistoryWithALineSaid},
        Case{kXfceShipped1024, kHistoryOfTheToolbar}, Case{kXfceShipped1024, kExitDialog},
        Case{kXfceShipped1366, kChatHistoryWithALineSaid}, Case{kXfceShipped1366, kExitDialog}),
    [](const ::testing::TestParamInfo<Case>& info) {
        return std::string(info.param.desktop.name) + "_" + info.param.window.name;
    });

// The table spans the screen over the desktop's real panel: the panel's strips show the table
// (they changed from the desktop without it), and stay so at the next hand and once the table
// was minimised and restored as the panel's taskbar does (the restore brings the table forward,
// topmost and back at once).
class TableOverThePanel : public TableDesktop, public ::testing::WithParamInterface<Desktop> {
  protected:
    WindowManagerKind windowManagerKind() const override { return GetParam().manager; }
    support::ScreenSize screenSize() const override { return GetParam().size; }

    // Whether the table keeps covering the strips while the person watches for a while: a
    // panel the manager restacks over it a moment later shows at the next look.
    bool keepsCovering(const QImage& before, const std::vector<QRect>& strips, double covered) {
        return !waitUntil([&] { return stripsChanged(before, strips) <= covered; },
                          std::chrono::seconds(2));
    }

    // Seats the person at the table, the desktop without it kept; `changed`: how much of each
    // panel's strip the table covers once it came.
    void seatOverThePanels(double& changed) {
        strips = panelStrips();
        ASSERT_FALSE(strips.empty()) << "the desktop's panel reserved no strip of the screen";
        desktop = screen->settledGrab();
        ASSERT_NO_FATAL_FAILURE(seatAtTable());
        waitUntil([&] { return (changed = stripsChanged(desktop, strips)) > kCovered; });
    }

    // The share of a strip that shows the table where it covers the panel.
    static constexpr double kCovered = 0.5;
    std::vector<QRect> strips;
    QImage desktop;
};

TEST_P(TableOverThePanel, ThePanelsStripsShowTheTable) {
    double changed = 0;
    ASSERT_NO_FATAL_FAILURE(seatOverThePanels(changed));
    saveScreen("table-over-panel-" + std::string(GetParam().name) + ".png");
    EXPECT_GT(changed, kCovered) << "the panel shows over the table";
    // The next hand: the sheet comes and goes, the panel stays beneath.
    endHand();
    ASSERT_TRUE(waitUntil([&] { return window(kScoreCaption) != 0; })) << "no score sheet";
    EXPECT_TRUE(keepsCovering(desktop, strips, kCovered))
        << "the panel shows over the table at the hand's end";
    const unsigned long tableWindow = table();
    screen->minimise(tableWindow);
    ASSERT_TRUE(waitUntil([&] { return table() == 0; })) << "the table was not minimised";
    screen->activate(tableWindow);
    ASSERT_TRUE(waitUntil([&] { return table() != 0; })) << "the table did not come back";
    waitUntil([&] { return stripsChanged(desktop, strips) > kCovered; });
    EXPECT_TRUE(keepsCovering(desktop, strips, kCovered))
        << "the panel shows over the table after its restore";
    saveScreen("table-over-panel-" + std::string(GetParam().name) + "-restored.png");
}

// The person opens the quick phrases with 常用短语, which take the keys, then the exit dialog
// with 退出, answers it with 取消 and opens it again: each time the panel stays beneath the table
// while the dialog waits (xfwm4 used to put the table beneath it as soon as a window of the game
// had had the keys once).
TEST_P(TableOverThePanel, ThePanelsStayBeneathWhileTheExitDialogWaits) {
    double changed = 0;
    ASSERT_NO_FATAL_FAILURE(seatOverThePanels(changed));
    ASSERT_GT(changed, kCovered) << "the panel shows over the table as it came";
    screenClick(kToolbarQuickPhrases);
    ASSERT_TRUE(waitUntil([&] { return window(kPhrasesCaption) != 0; })) << "no quick phrases";
    for (const std::string time : {"first", "second"}) {
        screenClick(kToolbarExit);
        ASSERT_TRUE(waitUntil([&] { return window(kExitCaption) != 0; }))
            << "no exit dialog the " << time << " time";
        screen->park();
        EXPECT_TRUE(keepsCovering(desktop, strips, kCovered))
            << "the panel shows over the table while the exit dialog waits, the " << time
            << " time";
        saveScreen("table-over-panel-" + std::string(GetParam().name) + "-exit-dialog-" + time +
                   ".png");
        clickIn(window(kExitCaption), kDialogCancel);
        ASSERT_TRUE(waitUntil([&] { return window(kExitCaption) == 0; }))
            << "取消 did not close the exit dialog";
    }
}

INSTANTIATE_TEST_SUITE_P(Desktops, TableOverThePanel,
                         ::testing::Values(kMate1024, kXfceBottom1024, kXfceTop1024, kTint2_1024),
                         [](const ::testing::TestParamInfo<Desktop>& info) {
                             return std::string(info.param.name);
                         });

// The hall takes the person from the table and sends them to a table again: the client leaves
// (the table minimised), then connects anew and logs in, and the seating
// brings the table back. It comes back with the keys, over the desktop's panels where it fills
// the screen, and a line the person types at once goes out. marco restored the table beneath
// both of MATE's panels, the keys left with a panel.
class TableSentBackByTheHall : public TableOverThePanel {
  protected:
    // The program whose shown window holds the keys, as the screen names it.
    std::string keysHolderName() const {
        const unsigned long holder = screen->keysHolder();
        for (const auto& shown : screen->shownStack()) {
            if (shown.id == holder) return shown.program.toStdString();
        }
        return holder == 0 ? "no window" : "window " + std::to_string(holder);
    }
};

TEST_P(TableSentBackByTheHall, ComesBackOverThePanelsWithTheKeys) {
    const std::vector<QRect> strips = panelStrips();
    const QImage desktop = screen->settledGrab();
    ASSERT_NO_FATAL_FAILURE(seatAtTable());
    const unsigned long tableWindow = table();
    screen->postMessage(tableWindow, hall::kHallMsgClose);
    ASSERT_TRUE(waitUntil([&] { return table() == 0; })) << "the table was not minimised";
    screen->postMessage(tableWindow, hall::kHallMsgRelink);
    ASSERT_NO_FATAL_FAILURE(AnswerLoginAndSeatFour(hall, server, 2, kStepLimit));
    ASSERT_TRUE(waitUntil([&] { return table() != 0; })) << "the table did not come back";
    screen->park();
    constexpr double kCovered = 0.5;
    if (!strips.empty()) {
        waitUntil([&] { return stripsChanged(desktop, strips) > kCovered; });
        EXPECT_TRUE(keepsCovering(desktop, strips, kCovered))
            << "the panel shows over the table sent back";
    }
    saveScreen("table-sent-back-" + std::string(GetParam().name) + ".png");
    EXPECT_TRUE(waitUntil([&] { return screen->keysHolder() == tableWindow; }))
        << "the keys are with " << keysHolderName() << ", not with the table";
    screen->typeText("back again");
    screen->pressKeys({XK_Return});
    EXPECT_EQ(firstSentLine(), "player1说道： back again") << "the line typed did not go out";
}

constexpr Desktop kMate1366{"mate_1366x768", Kind::Mate, {1366, 768}};
constexpr Desktop kXfceBottom1366{"xfce_1366x768_BottomPanel", Kind::XfceBottomPanel, {1366, 768}};
constexpr Desktop kTint2_1366{"openbox_tint2_1366x768", Kind::OpenboxTint2, {1366, 768}};
constexpr Desktop kGnomeShell1366{"gnome_shell_1366x768", Kind::GnomeShell, {1366, 768}};
constexpr Desktop kKWin1366{"kwin_1366x768", Kind::KWin, {1366, 768}};

INSTANTIATE_TEST_SUITE_P(Desktops, TableSentBackByTheHall,
                         ::testing::Values(kMate1366, kMate1024, kXfceBottom1366, kXfceBottom1024,
                                           kTint2_1366, kGnomeShell1366, kKWin1366),
                         [](const ::testing::TestParamInfo<Desktop>& info) {
                             return std::string(info.param.name);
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

// i3 as Debian ships it on a screen the table fills: the table keeps its full-screen state over
// i3bar while the windows the person opens come and go over it (i3 shows over a full-screen
// window only the windows it owns, and ends its state when another is activated).
// A window of the game that takes the keys, and the click that shuts it.
struct Shut {
    const char* name;
    QString caption;
    QPoint opener;  // on the table picture
    QPoint closer;  // in the window, from its right edge where x is negative
};
const Shut kWindowsTakingTheKeys[] = {
    {"the exit dialog's 取消", kExitCaption, kToolbarExit, {188, 115}},
    {"the sound settings' 取消", QStringLiteral("音效设置"), {818, 714}, {151, 279}},
    {"the chat window's close mark", kChatHistoryCaption, kToolbarChat, {-19, 11}},
    {"the quick phrases' close mark", kPhrasesCaption, kToolbarQuickPhrases, {-19, 11}},
};

class FullScreenTableUnderI3Bar : public TableDesktop {
  protected:
    void clickShut(const Shut& shut, unsigned long shown, const std::string& when) {
        const QRect place = screen->placeOf(shown).value_or(QRect());
        const QPoint at = shut.closer.x() < 0
                              ? QPoint(place.width() + shut.closer.x(), shut.closer.y())
                              : shut.closer;
        clickIn(shown, at);
        ASSERT_TRUE(waitUntil([&] { return window(shut.caption) == 0; }))
            << "the click left it up, " << when;
    }

    WindowManagerKind windowManagerKind() const override { return Kind::I3AsShipped; }
    support::ScreenSize screenSize() const override { return {1024, 768}; }

    // The rows along the screen's bottom where i3bar lies beneath the table, left of where the
    // chat history comes.
    static constexpr QRect kBottomRows{0, 768 - 24, 300, 24};

    // The table fills the screen in its full-screen state, its bottom rows its own pixels as
    // `before` showed them.
    void expectTableWhole(const QImage& before, const std::string& when) {
        screen->park();
        // i3 adds the state to the window's list again each time it takes the window to its
        // full-screen state, whether the list held it already or not.
        const auto fullScreen = [&] {
            const auto states = screen->statesOf(table());
            return std::count(states.begin(), states.end(), "_NET_WM_STATE_FULLSCREEN") >= 1;
        };
        // The table asks the state again as it has the keys back, a moment after it is placed.
        waitUntil([&] {
            return screen->placeOf(table()) == QRect(0, 0, 1024, 768) && fullScreen() &&
                   shareChanged(before, kBottomRows) < 0.02;
        });
        EXPECT_TRUE(screen->placeOf(table()) == QRect(0, 0, 1024, 768))
            << "the table left its place " << when;
        EXPECT_TRUE(fullScreen()) << "the table is no longer full-screen " << when;
        EXPECT_LT(shareChanged(before, kBottomRows), 0.02)
            << "the bar lies over the table's bottom " << when;
    }

    // The window with this caption up, above the table and drawn over it.
    bool showsOverTheTable(const QImage& before, const QString& caption) {
        return waitUntil([&] {
            const unsigned long shown = window(caption);
            return shown != 0 && lookAt(before, shown).showsAbove();
        });
    }
};

// Each press of 战绩 turns the score sheet on or off: up over the table, gone, up again.
TEST_F(FullScreenTableUnderI3Bar, EachScoresPressTogglesTheSheetOverTheWholeTable) {
    ASSERT_NO_FATAL_FAILURE(seatAtTable());
    const QImage before = screen->settledGrab();
    screenClick(kToolbarScores);
    EXPECT_TRUE(showsOverTheTable(before, kScoreCaption)) << "the first press showed no sheet";
    saveScreen("i3bar-scores-pressed-once.png");
    expectTableWhole(before, "as the sheet came up");
    screenClickAgain(kToolbarScores);
    EXPECT_TRUE(waitUntil([&] { return window(kScoreCaption) == 0; }))
        << "the second press left the sheet up";
    expectTableWhole(before, "after the sheet went");
    screenClickAgain(kToolbarScores);
    EXPECT_TRUE(showsOverTheTable(before, kScoreCaption)) << "the third press showed no sheet";
    saveScreen("i3bar-scores-pressed-thrice.png");
    expectTableWhole(before, "as the sheet came up again");
}

// The chat history opened with 聊天 shows over the table, and a line typed into the table's
// chat line meanwhile goes out.
TEST_F(FullScreenTableUnderI3Bar, ALineTypedBesideTheOpenChatHistoryGoesOut) {
    ASSERT_NO_FATAL_FAILURE(seatAtTable());
    const QImage before = screen->settledGrab();
    screenClick(kToolbarChat);
    ASSERT_TRUE(showsOverTheTable(before, kChatHistoryCaption)) << "no chat history over the table";
    ASSERT_NO_FATAL_FAILURE(clickIntoChatLine());
    screen->typeText("hello");
    screen->pressKeys({XK_Return});
    EXPECT_EQ(firstSentLine(), "player1说道： hello");
    EXPECT_TRUE(showsOverTheTable(before, kChatHistoryCaption)) << "the chat history went under";
    saveScreen("i3bar-chat-history.png");
    expectTableWhole(before, "with the chat history open");
}

// A window of the game that takes the keys (a dialog, the chat window, the quick phrases) has i3
// end the table's full-screen state as i3 gives it the keys; clicked shut, it leaves the table
// the keys and the table is full-screen again, the first time as every time after.
TEST_F(FullScreenTableUnderI3Bar, TheTableIsWholeAgainAfterAWindowThatTookTheKeysIsClickedShut) {
    ASSERT_NO_FATAL_FAILURE(seatAtTable());
    const QImage before = screen->settledGrab();
    for (const Shut& shut : kWindowsTakingTheKeys) {
        for (int time = 1; time <= 2; ++time) {
            const std::string when =
                std::string("after ") + shut.name + ", time " + std::to_string(time);
            screenClickAgain(shut.opener);
            unsigned long shown = 0;
            ASSERT_TRUE(waitUntil([&] { return (shown = window(shut.caption)) != 0; }))
                << "it did not come, " << when;
            ASSERT_TRUE(waitUntil([&] { return keysWith(shown); }))
                << "it did not take the keys, " << when;
            ASSERT_NO_FATAL_FAILURE(clickShut(shut, shown, when));
            EXPECT_TRUE(waitUntil([&] { return keysWith(table()); }))
                << "the table lacks the keys " << when;
            expectTableWhole(before, when);
        }
    }
}

// i3 floats the table where it likes while a window of the game holds the keys (it ends the
// table's full-screen state as it gives them): centred over the room the bar leaves, 10 pixels
// up, once it has shown the table from its scratchpad as a taskbar activated it after the boss
// key. The table stays in its place meanwhile, where the game placed that window over it.
TEST_F(FullScreenTableUnderI3Bar, TheTableKeepsItsPlaceWhileAWindowHoldsTheKeysAfterTheBossKey) {
    ASSERT_NO_FATAL_FAILURE(seatAtTable());
    const QImage before = screen->settledGrab();
    const unsigned long tableWindow = table();
    const QRect whole(0, 0, 1024, 768);
    // The felt first, as the person clicks there before the button.
    screenClick(kEmptyTable);
    ASSERT_TRUE(waitUntil([&] { return keysWith(table()); })) << "the felt's click gave no keys";
    screenClick(kToolbarHide);
    ASSERT_TRUE(waitUntil([&] { return table() == 0; })) << "隐藏 left the table up";
    // Gone for good (i3 has answered the client's going) before the person shows it again.
    ASSERT_FALSE(waitUntil([&] { return table() != 0; }, std::chrono::milliseconds(1500)))
        << "the table came back by itself";
    // As a taskbar brings it back: i3 shows it from the scratchpad as it activates it.
    screen->activate(tableWindow);
    ASSERT_TRUE(waitUntil([&] { return table() != 0 && keysWith(table()); }))
        << "the activation did not bring the table back with the keys";
    expectTableWhole(before, "after its show from the scratchpad");
    for (const Shut& shut : kWindowsTakingTheKeys) {
        const std::string when = std::string("while it holds the keys, before ") + shut.name;
        screenClickAgain(shut.opener);
        unsigned long shown = 0;
        ASSERT_TRUE(waitUntil([&] {
            return (shown = window(shut.caption)) != 0 && keysWith(shown);
        })) << "it did not come with the keys, "
            << when;
        EXPECT_TRUE(waitUntil([&] { return screen->placeOf(table()) == whole; }))
            << "the table left its place " << when;
        EXPECT_FALSE(waitUntil([&] { return screen->placeOf(table()) != whole; },
                               std::chrono::milliseconds(1500)))
            << "the table left its place " << when;
        ASSERT_NO_FATAL_FAILURE(clickShut(shut, shown, when));
        expectTableWhole(before, std::string("after ") + shut.name);
        if (HasFailure()) break;
    }
}

// The hall takes the person from the full-screen table (the table goes to i3's scratchpad) and
// sends them to a table again: the seating brings the table back (the game's own restore),
// full-screen over the bar, the first time as every time after. i3 ends the state as it takes
// the table away and as it shows it: a request that reaches it before the show is lost.
TEST_F(FullScreenTableUnderI3Bar, TheTableTheHallSendsBackIsWholeAgain) {
    ASSERT_NO_FATAL_FAILURE(seatAtTable());
    const QImage before = screen->settledGrab();
    const unsigned long tableWindow = table();
    for (int login = 2; login <= 4; ++login) {
        const std::string when = "after the hall sent it back, time " + std::to_string(login - 1);
        screen->postMessage(tableWindow, hall::kHallMsgClose);
        ASSERT_TRUE(waitUntil([&] { return table() == 0; })) << "the table did not go, " << when;
        screen->postMessage(tableWindow, hall::kHallMsgRelink);
        ASSERT_NO_FATAL_FAILURE(AnswerLoginAndSeatFour(hall, server, login, kStepLimit));
        ASSERT_TRUE(waitUntil([&] { return table() != 0; })) << "the table did not come back";
        EXPECT_EQ(table(), tableWindow);
        expectTableWhole(before, when);
        if (::testing::Test::HasFailure()) break;
    }
}

}  // namespace
}  // namespace app_test

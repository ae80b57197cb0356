// The windows the table owns on the screen go with it when the player minimises it, and its
// restore brings back exactly those the game shows at that moment, drawn: a window the game
// hides, unloads or parks off the screen while the table is down stays away (the table's own
// pixels show where it was), one the game brings up meanwhile stays down until the table comes
// back and then stands over it, not marked hidden, and none is left marked as demanding
// attention; a window withdrawn meanwhile leaves the manager's list of windows too (a taskbar's).
// Tried under openbox, xfwm4 (which leaves a window that stays above on the desktop, so the
// client minimises and restores it with the table), GNOME's mutter and GNOME Shell (which keep a
// minimised window mapped beneath a guard window and restore the table alone), KDE's KWin and
// the tiling i3 (which ignores the taskbar's minimise: there the game's hides and shows simply
// take effect).
// The fake game server plays the table; the person minimises it as a taskbar does and restores
// it as a pager or GNOME's dash does.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "four_seat_table.h"
#include "support/server_frames.h"
#include "table_desktop.h"
#include "x_screen.h"

namespace app_test {
namespace {

using Kind = support::DesktopWindowManager::Kind;

// The chat history's label on the table picture at the full scale.
const QPoint kChatHistoryLabel(606, 711);

class MinimisedTable;

// What the game does to a window of the table while the table is minimised: how the window
// first comes up (nothing where it does not), what the game does to it then, how the test finds
// it by its X window (0 while it is not shown), whether the game shows it once the table is
// back and, where a button of the table shows and hides it, where that lies: one click on it
// after the restore hides the window, as the player saw it shown.
struct Scene {
    const char* name;
    std::function<void(MinimisedTable&)> bringUp;
    std::function<void(MinimisedTable&)> act;
    std::function<unsigned long(MinimisedTable&)> find;
    QString caption;
    bool shownAfterRestore;
    std::optional<QPoint> toggle = {};
};

struct Desktop {
    const char* name;
    Kind manager;
    // Whether the manager minimises a window at all (i3 does not).
    bool minimises;
};

struct Case {
    Desktop desktop;
    Scene scene;
};

void PrintTo(const Case& tried, std::ostream* out) {
    *out << tried.desktop.name << ' ' << tried.scene.name;
}

class MinimisedTable : public TableDesktop, public ::testing::WithParamInterface<Case> {
  public:
    // A batch of the next hand's cards (the first five, or four more).
    void deal(std::uint8_t batch) {
        std::vector<std::int32_t> cards;
        const int count = batch == 1 ? 5 : 4;
        for (int i = 0; i < count; ++i) {
            const int id = (batch == 1 ? 0 : 5) + i;
            cards.push_back(support::CardWord(1, std::uint8_t(3 + id), std::uint8_t(id + 1)));
        }
        send(support::BuildDeal({.seat = kSeats[0], .dealPhase = batch, .cards = cards}));
    }
    // The next hand's first five cards, once the table has taken them: the table comes back
    // from a minimise as they come (the game's own restore for a new hand), so the person's
    // minimise waits for them.
    void dealFirstBatch() {
        deal(1);
        EXPECT_TRUE(waitUntil([&] { return hall.output.contains("HallMsgHandStarted"); }))
            << "the table did not start the hand";
    }
    // The declaration prompt with its 甩牌/平打 row: the last hand's sheets are put away.
    void promptDeclaration() {
        send(support::BuildDeclarePrompt({.seat = kSeats[0], .allowed = 0x030}));
    }

    // The client's window with this caption that the window manager keeps, shown or not (0 when
    // none).
    unsigned long keptWindow(const QString& caption) const {
        for (const auto& kept : screen->windowsOf(hall.clientPid)) {
            if (kept.caption == caption && screen->takenInByWindowManager(kept.id)) return kept.id;
        }
        return 0;
    }
    bool shownNow(unsigned long id) const {
        const auto windows = screen->windowsOf(hall.clientPid);
        return std::any_of(windows.begin(), windows.end(),
                           [&](const XScreen::ProgramWindow& w) { return w.id == id && w.shown; });
    }

    // Waits until the game has withdrawn the window (hidden, unloaded or parked it): the window
    // manager lets it go: no WM_STATE but WithdrawnState, and out of its list of windows
    // (_NET_CLIENT_LIST), where a taskbar would still show it.
    void awaitWithdrawn(unsigned long id) {
        EXPECT_TRUE(waitUntil([&] { return !screen->takenInByWindowManager(id); }))
            << "the window manager still keeps the window the game took away";
    }

    unsigned long tableWindow = 0;
    // The window the scene brought up before the minimise, and where it stood.
    unsigned long upBefore = 0;
    QRect placeBefore;

  protected:
    WindowManagerKind windowManagerKind() const override { return GetParam().desktop.manager; }
    bool sharesDesktop() const override { return true; }
    support::ScreenSize screenSize() const override { return {1280, 1024}; }

    // Shown, above the table in the stacking, and drawn where it lies.
    bool standsOverTheTable(const QImage& before, unsigned long shown) const {
        return shown != 0 && lookAt(before, shown).showsAbove();
    }

    // None of the client's windows on the screen demands attention (the client's removal of a
    // mark maybe still on its way).
    bool noneMarked() {
        return waitUntil([&] {
            for (const auto& shown : screen->windowsOf(hall.clientPid)) {
                const auto states = screen->statesOf(shown.id);
                if (shown.shown && std::count(states.begin(), states.end(),
                                              "_NET_WM_STATE_DEMANDS_ATTENTION") > 0) {
                    return false;
                }
            }
            return true;
        });
    }
};

TEST_P(MinimisedTable, TheRestoreShowsTheWindowsTheGameShows) {
    const Scene& scene = GetParam().scene;
    const Desktop& desktop = GetParam().desktop;
    ASSERT_NO_FATAL_FAILURE(seatAtTable());
    tableWindow = table();
    const QImage tableAlone = screen->settledGrab();
    if (scene.bringUp) {
        scene.bringUp(*this);
        ASSERT_TRUE(waitUntil([&] {
            upBefore = scene.find(*this);
            return standsOverTheTable(tableAlone, upBefore);
        })) << scene.name
            << ": the window did not come up over the table";
        placeBefore = screen->placeOf(upBefore).value_or(QRect());
    }

    screen->minimise(tableWindow);
    if (desktop.minimises) {
        ASSERT_TRUE(waitUntil([&] { return table() == 0; })) << "the table was not minimised";
        EXPECT_TRUE(waitUntil([&] { return upBefore == 0 || !shownNow(upBefore); }))
            << scene.name << ": the window stayed on the screen without the table";
    }
    scene.act(*this);
    if (desktop.minimises) {
        // Whatever the game did meanwhile, nothing of the table shows while it is down.
        const auto windows = screen->windowsOf(hall.clientPid);
        for (const auto& kept : windows) {
            EXPECT_FALSE(kept.shown)
                << '"' << kept.caption.toStdString() << "\" shows while the table is minimised";
        }
    }

    screen->activate(tableWindow);
    ASSERT_TRUE(waitUntil([&] { return table() != 0; })) << "the table did not come back";
    screen->park();
    if (scene.shownAfterRestore) {
        unsigned long shown = 0;
        Sight sight;
        EXPECT_TRUE(waitUntil([&] {
            shown = scene.find(*this);
            sight = lookAt(tableAlone, shown);
            return shown != 0 && sight.showsAbove();
        })) << scene.name
            << ": the window did not come back over the table (window " << shown
            << (sight.above ? ", above it" : ", beneath it") << ", " << int(sight.changed * 100)
            << "% of its place drawn)";
        const auto states = screen->statesOf(shown);
        EXPECT_EQ(std::count(states.begin(), states.end(), "_NET_WM_STATE_HIDDEN"), 0)
            << scene.name << ": the window came back marked hidden";
    } else {
        // The restore's own mapping would have come by the time the table has drawn itself.
        screen->settledGrab();
        EXPECT_FALSE(shownNow(upBefore)) << scene.name << ": the window came back mapped";
        const auto again = keptWindow(scene.caption);
        EXPECT_TRUE(again == 0 || !shownNow(again)) << scene.name << ": a window came back";
        if (!placeBefore.isEmpty()) {
            EXPECT_LT(shareChanged(tableAlone, placeBefore), kShownShare)
                << scene.name << ": the table does not show where the window stood";
        }
    }
    saveScreen("minimised-table-" + std::string(desktop.name) + "-" + scene.name + ".png");
    EXPECT_TRUE(noneMarked()) << "a window of the client demands attention";
    if (const unsigned long shown = scene.find(*this); scene.toggle && shown != 0) {
        screenClick(*scene.toggle);
        EXPECT_TRUE(waitUntil([&] { return !shownNow(shown); }))
            << scene.name << ": the first click on its button did not hide the window";
    }
}

const Scene kSheetPutAwayAtThePrompt{"SheetPutAwayAtThePrompt",
                                     [](MinimisedTable& t) {
                                         t.endHand();
                                         t.waitUntil([&] { return t.window(kScoreCaption) != 0; });
                                         t.dealFirstBatch();
                                     },
                                     [](MinimisedTable& t) {
                                         t.promptDeclaration();
                                         t.awaitWithdrawn(t.upBefore);
                                     },
                                     [](MinimisedTable& t) { return t.window(kScoreCaption); },
                                     kScoreCaption,
                                     false};

const Scene kSheetStays{
    "SheetStays",           [](MinimisedTable& t) { t.endHand(); },
    [](MinimisedTable&) {}, [](MinimisedTable& t) { return t.window(kScoreCaption); },
    kScoreCaption,          true,
    kToolbarScores};

const Scene kSheetShownMeanwhile{
    "SheetShownMeanwhile",
    {},
    [](MinimisedTable& t) {
        t.endHand();
        EXPECT_TRUE(t.waitUntil([&] { return t.keptWindow(kScoreCaption) != 0; }))
            << "no score sheet came";
    },
    [](MinimisedTable& t) { return t.window(kScoreCaption); },
    kScoreCaption,
    true,
    kToolbarScores};

// The game hides every bubble as the table is minimised.
const Scene kBubbleHiddenAtTheMinimise{"BubbleHiddenAtTheMinimise",
                                       [](MinimisedTable& t) { t.robotSpeaks(); },
                                       [](MinimisedTable& t) { t.awaitWithdrawn(t.upBefore); },
                                       [](MinimisedTable& t) { return t.window(kBubbleCaption); },
                                       kBubbleCaption,
                                       false};

const Scene kInformationCardStays{"InformationCardStays",
                                  [](MinimisedTable& t) { t.screenHover(kLeftAvatar); },
                                  [](MinimisedTable&) {},
                                  [](MinimisedTable& t) { return t.windowSized(kCardSize); },
                                  QString(),
                                  true};

const Scene kChatHistoryStays{
    "ChatHistoryStays",     [](MinimisedTable& t) { t.screenClick(kChatHistoryLabel); },
    [](MinimisedTable&) {}, [](MinimisedTable& t) { return t.window(kChatHistoryCaption); },
    kChatHistoryCaption,    true};

// The server closes the table while it is down: the history and the closing dialog come.
const Scene kHistoryShownAtClosing{
    "HistoryShownAtClosing",
    {},
    [](MinimisedTable& t) {
        t.send(support::BuildTableClosed({.text = "closed"}));
        EXPECT_TRUE(t.waitUntil([&] { return t.keptWindow(kHeroListCaption) != 0; }))
            << "no history came";
    },
    [](MinimisedTable& t) { return t.window(kHeroListCaption); },
    kHeroListCaption,
    true};

const Scene kClosingDialogShown{
    "ClosingDialogShown",
    {},
    [](MinimisedTable& t) {
        t.send(support::BuildTableClosed({.text = "closed"}));
        EXPECT_TRUE(t.waitUntil([&] { return t.keptWindow(kExitCaption) != 0; }))
            << "no closing dialog came";
    },
    [](MinimisedTable& t) { return t.window(kExitCaption); },
    kExitCaption,
    true};

// The exit dialog waits for its answer as the next hand's cards come: the deal unloads it.
const Scene kExitDialogUnloadedByTheDeal{"ExitDialogUnloadedByTheDeal",
                                         [](MinimisedTable& t) { t.screenClick(kToolbarExit); },
                                         [](MinimisedTable& t) {
                                             t.deal(2);
                                             t.awaitWithdrawn(t.upBefore);
                                         },
                                         [](MinimisedTable& t) { return t.window(kExitCaption); },
                                         kExitCaption,
                                         false};

// The table left from outside while it is minimised: the notice 退出 waits with the table and
// comes up with it. The person restores the table as a taskbar does and finds the notice over it
// for as long as it takes to read it; its 确定 leaves the table for the hall, as on the original
// platform.
class TableLeftWhileMinimised;

struct Leaving {
    const char* name;
    std::function<void(TableLeftWhileMinimised&)> leave;
    // Generous: the reconnect attempts alone take more than a minute.
    std::chrono::seconds limit;
};

struct LeavingCase {
    Desktop desktop;
    support::ScreenSize size;
    Leaving leaving;
};

void PrintTo(const LeavingCase& tried, std::ostream* out) {
    *out << tried.desktop.name << ' ' << tried.leaving.name;
}

class TableLeftWhileMinimised : public TableDesktop,
                                public ::testing::WithParamInterface<LeavingCase> {
  public:
    // The server goes for good, its port closed.
    void loseTheServer() {
        server.stopListening();
        server.dropConnection();
    }

  protected:
    WindowManagerKind windowManagerKind() const override { return GetParam().desktop.manager; }
    support::ScreenSize screenSize() const override { return GetParam().size; }

    bool shown(unsigned long id) const {
        const auto windows = screen->windowsOf(hall.clientPid);
        return std::any_of(windows.begin(), windows.end(),
                           [&](const XScreen::ProgramWindow& w) { return w.id == id && w.shown; });
    }
};

TEST_P(TableLeftWhileMinimised, TheNoticeStaysOverTheRestoredTableAndAnswers) {
    ASSERT_NO_FATAL_FAILURE(seatAtTable());
    const unsigned long tableWindow = table();
    screen->minimise(tableWindow);
    ASSERT_TRUE(waitUntil([&] { return table() == 0; })) << "the table was not minimised";
    GetParam().leaving.leave(*this);
    unsigned long notice = 0;
    ASSERT_TRUE(waitUntil(
        [&] {
            for (const auto& kept : screen->windowsOf(hall.clientPid)) {
                if (kept.caption == kExitCaption && screen->takenInByWindowManager(kept.id)) {
                    notice = kept.id;
                }
            }
            return notice != 0;
        },
        GetParam().leaving.limit))
        << "no notice came";
    EXPECT_FALSE(shown(notice)) << "the notice shows without the table";

    screen->activate(tableWindow);
    ASSERT_TRUE(waitUntil([&] { return table() != 0 && shown(notice); }))
        << "the table did not come back with its notice";
    // The person reads the notice: neither it nor the table goes down meanwhile.
    const bool wentDown =
        waitUntil([&] { return !shown(tableWindow) || !shown(notice); }, std::chrono::seconds(4));
    screen->park();
    saveScreen("table-left-while-minimised-" + std::string(GetParam().desktop.name) + "-" +
               GetParam().leaving.name + ".png");
    ASSERT_FALSE(wentDown) << "the table or its notice went down again: table "
                           << (shown(tableWindow) ? "shown" : "down") << ", notice "
                           << (shown(notice) ? "shown" : "down");
    EXPECT_TRUE(aboveTheTable(notice)) << "the notice lies beneath the table";

    clickIn(notice, kNoticeOk);
    EXPECT_TRUE(waitUntil([&] { return !shown(notice) && table() == 0; }))
        << "确定 did not take the notice and the table away";
    EXPECT_TRUE(waitUntil([&] { return window(kHallCaption) != 0; }))
        << "the hall did not come back";
}

constexpr Desktop kOpenbox{"openbox", Kind::Openbox, true};
constexpr Desktop kXfwm{"xfwm4", Kind::Xfwm4, true};
constexpr Desktop kMutter{"mutter", Kind::Mutter, true};
constexpr Desktop kGnomeShell{"gnomeshell", Kind::GnomeShell, true};
constexpr Desktop kKWin{"kwin", Kind::KWin, true};
constexpr Desktop kI3{"i3", Kind::I3, false};

INSTANTIATE_TEST_SUITE_P(
    Desktops, MinimisedTable,
    ::testing::Values(
        Case{kOpenbox, kSheetPutAwayAtThePrompt}, Case{kOpenbox, kSheetStays},
        Case{kOpenbox, kBubbleHiddenAtTheMinimise}, Case{kOpenbox, kHistoryShownAtClosing},
        Case{kOpenbox, kExitDialogUnloadedByTheDeal}, Case{kXfwm, kSheetPutAwayAtThePrompt},
        Case{kXfwm, kSheetStays}, Case{kXfwm, kSheetShownMeanwhile},
        Case{kXfwm, kBubbleHiddenAtTheMinimise}, Case{kXfwm, kInformationCardStays},
        Case{kXfwm, kClosingDialogShown}, Case{kXfwm, kExitDialogUnloadedByTheDeal},
        Case{kMutter, kSheetPutAwayAtThePrompt}, Case{kMutter, kSheetStays},
        Case{kMutter, kBubbleHiddenAtTheMinimise}, Case{kMutter, kInformationCardStays},
        Case{kMutter, kChatHistoryStays}, Case{kGnomeShell, kSheetPutAwayAtThePrompt},
        Case{kGnomeShell, kSheetStays}, Case{kGnomeShell, kSheetShownMeanwhile},
        Case{kGnomeShell, kExitDialogUnloadedByTheDeal}, Case{kKWin, kSheetPutAwayAtThePrompt},
        Case{kKWin, kSheetShownMeanwhile}, Case{kKWin, kChatHistoryStays},
        Case{kI3, kSheetPutAwayAtThePrompt}, Case{kI3, kSheetStays},
        Case{kI3, kExitDialogUnloadedByTheDeal}),
    [](const ::testing::TestParamInfo<Case>& info) {
        return std::string(info.param.desktop.name) + "_" + info.param.scene.name;
    });

// The server goes for good: 21 attempts to reconnect, 3 s apart, then the client gives up.
const Leaving kConnectionGivenUp{"ConnectionGivenUp",
                                 [](TableLeftWhileMinimised& t) { t.loseTheServer(); },
                                 std::chrono::seconds(180)};
const Leaving kTableClosed{
    "TableClosed",
    [](TableLeftWhileMinimised& t) { t.send(support::BuildTableClosed({.text = "closed"})); },
    std::chrono::seconds(40)};

// On a small screen with a panel the table fills the screen over it.
constexpr Desktop kOpenboxTint2{"openbox_tint2", Kind::OpenboxTint2, true};
constexpr Desktop kXfce{"xfce", Kind::XfceBottomPanel, true};
constexpr support::ScreenSize kLarge{1280, 1024};
constexpr support::ScreenSize kSmall{1024, 768};

INSTANTIATE_TEST_SUITE_P(Desktops, TableLeftWhileMinimised,
                         ::testing::Values(LeavingCase{kOpenbox, kLarge, kConnectionGivenUp},
                                           LeavingCase{kOpenbox, kLarge, kTableClosed},
                                           LeavingCase{kOpenboxTint2, kSmall, kConnectionGivenUp},
                                           LeavingCase{kOpenboxTint2, kSmall, kTableClosed},
                                           LeavingCase{kXfwm, kLarge, kConnectionGivenUp},
                                           LeavingCase{kXfwm, kLarge, kTableClosed},
                                           LeavingCase{kXfce, kSmall, kConnectionGivenUp},
                                           LeavingCase{kXfce, kSmall, kTableClosed}),
                         [](const ::testing::TestParamInfo<LeavingCase>& info) {
                             return std::string(info.param.desktop.name) + "_" +
                                    info.param.leaving.name;
                         });

}  // namespace
}  // namespace app_test

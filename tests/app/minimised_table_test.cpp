// The windows the table owns on the screen go with it when the player minimises it, and its
// restore brings back exactly those the game shows at that moment, drawn: a window the game
// hides, unloads or parks off the screen while the table is down stays away (the table's own
// pixels show where it was), one the game brings up meanwhile stays down until the table comes
// back and then stands over it, and none is left marked as demanding attention. Tried under
// openbox, xfwm4 (which leaves a window that stays above on the desktop, so the client
// minimises and restores it with the table), GNOME's mutter, KDE's KWin and the tiling i3 (which
// minimises nothing: there the game's hides and shows simply take effect).
// The fake game server plays the table; the person minimises and restores it as a taskbar does.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <ostream>
#include <string>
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

namespace app_test {
namespace {

using Kind = support::DesktopWindowManager::Kind;

const QString kSheetCaption = QStringLiteral("战绩板");
const QString kSpeechCaption = QStringLiteral("speakbox");
const QString kChatHistoryCaption = QStringLiteral("聊天");
const QString kHeroCaption = QStringLiteral("英雄榜");
const QString kDialogCaption = QStringLiteral("退出");
// Places on the table picture at the full scale (a 1280 x 1024 screen, the framed table holding
// the picture 8 pixels in and 20 down).
const QPoint kPictureInWindow(8, 20);
const QPoint kLeftAvatarPlace(42, 46);
const QPoint kChatHistoryLabelPlace(606, 711);
const QPoint kToolbarExitPlace(887, 746);
const QSize kInformationCardSize(220, 331);

// A sanitizer build of the client on a loaded machine is slow: every wait is generous.
constexpr auto kLimit = std::chrono::seconds(40);
// A window shown over the table changes more than this share of its place; one that is gone
// leaves the table's own pixels there, changed by the table's own play (a prompt's buttons and
// clock) in much less.
constexpr double kDrawnShare = 0.25;

class MinimisedTable;

// What the game does to a window of the table while the table is minimised: how the window
// first comes up (nothing where it does not), what the game does to it then, how the test finds
// it by its X window (0 while it is not shown), and whether the game shows it once the table is
// back.
struct Scene {
    const char* name;
    std::function<void(MinimisedTable&)> bringUp;
    std::function<void(MinimisedTable&)> act;
    std::function<unsigned long(MinimisedTable&)> find;
    QString caption;
    bool shownAfterRestore;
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

class MinimisedTable : public PersonAtScreenTest, public ::testing::WithParamInterface<Case> {
  public:
    void send(const support::FakeGameServer::Frame& frame) { server.send(frame); }
    unsigned long window(const QString& caption) const { return screen->findWindow(caption); }
    unsigned long table() const { return window(kTableCaption); }
    bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = kLimit) {
        return hall.waitUntil(done, limit);
    }

    // A click on, or the pointer over, a place of the table picture.
    void clickTable(QPoint at) {
        if (const auto corner = screen->origin(tableWindow)) {
            screen->click(*corner + kPictureInWindow + at);
        }
    }
    void hoverTable(QPoint at) {
        if (const auto corner = screen->origin(tableWindow)) {
            screen->hover(*corner + kPictureInWindow + at);
        }
    }
    unsigned long shownSized(QSize size) const { return screen->windowSized(hall.clientPid, size); }

    // The hand's four results: the score sheet comes.
    void endHand() {
        send(support::PlainHandResult(kFourSeats[0], true, 300));
        send(support::PlainHandResult(kFourSeats[1], false, 200));
        send(support::PlainHandResult(kFourSeats[2], true, 100));
        send(support::PlainHandResult(kFourSeats[3], false, 200));
    }
    // A batch of the next hand's cards (the first five, or four more).
    void deal(std::uint8_t batch) {
        std::vector<std::int32_t> cards;
        const int count = batch == 1 ? 5 : 4;
        for (int i = 0; i < count; ++i) {
            const int id = (batch == 1 ? 0 : 5) + i;
            cards.push_back(support::CardWord(1, std::uint8_t(3 + id), std::uint8_t(id + 1)));
        }
        send(support::BuildDeal({.seat = kFourSeats[0], .dealPhase = batch, .cards = cards}));
    }
    // The declaration prompt with its 甩牌/平打 row: the last hand's sheets are put away.
    void promptDeclaration() {
        send(support::BuildDeclarePrompt({.seat = kFourSeats[0], .allowed = 0x030}));
    }
    // The left seat's robot says a quick phrase: its bubble comes, and fades out and is parked
    // off the screen some seconds later.
    void robotSpeaks() {
        send(support::BuildChat(
            {.seat = kFourSeats[1], .phraseList = 1, .phraseNo = 1, .text = "hi"}));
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
    // manager lets it go.
    void awaitWithdrawn(unsigned long id) {
        EXPECT_TRUE(waitUntil([&] { return !screen->takenInByWindowManager(id); }))
            << "the game did not take the window away";
    }

    unsigned long tableWindow = 0;
    // The window the scene brought up before the minimise, and where it stood.
    unsigned long upBefore = 0;
    QRect placeBefore;

  protected:
    WindowManagerKind windowManagerKind() const override { return GetParam().desktop.manager; }
    support::ScreenSize screenSize() const override { return {1280, 1024}; }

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

    // The share of `area` that changed from `before` (the table alone).
    double shareChanged(const QImage& before, const QRect& area) const {
        const QRect part = area.intersected(before.rect());
        const QImage after = screen->grab(part);
        if (part.isEmpty() || after.size() != part.size()) return 0;
        int changed = 0;
        for (int y = 0; y < part.height(); ++y) {
            for (int x = 0; x < part.width(); ++x) {
                const QRgb was = before.pixel(part.left() + x, part.top() + y);
                const QRgb now = after.pixel(x, y);
                changed +=
                    std::max({std::abs(qRed(was) - qRed(now)), std::abs(qGreen(was) - qGreen(now)),
                              std::abs(qBlue(was) - qBlue(now))}) > 24;
            }
        }
        return double(changed) / (part.width() * part.height());
    }

    // Shown, above the table in the stacking, and drawn where it lies.
    bool standsOverTheTable(const QImage& before, unsigned long shown) const {
        const auto place = screen->placeOf(shown);
        return shown != 0 && place && screen->stackedAbove(hall.clientPid, shown, table()) &&
               shareChanged(before, *place) > kDrawnShare;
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

    void saveScreen(const std::string& name) {
        const auto shots = std::filesystem::path(KORVASH_BUILD_DIR) / "screenshots";
        std::filesystem::create_directories(shots);
        EXPECT_TRUE(screen->grabScreen().save(QString::fromStdString((shots / name).string())));
    }

    support::ScopedEnvironment scopedEnvironment;
    support::FakeGameServer server;
    HallRun hall;
};

TEST_P(MinimisedTable, TheRestoreShowsTheWindowsTheGameShows) {
    const Scene& scene = GetParam().scene;
    const Desktop& desktop = GetParam().desktop;
    ASSERT_NO_FATAL_FAILURE(SeatFourPlayers(hall, server, *screen, ProgramIn(folder()),
                                            ProgramEnvironment(xvfb->display(), folder()), kLimit));
    tableWindow = table();
    screen->park();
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
        EXPECT_TRUE(waitUntil([&] {
            shown = scene.find(*this);
            return standsOverTheTable(tableAlone, shown);
        })) << scene.name
            << ": the window did not come back over the table";
    } else {
        // The restore's own mapping would have come by the time the table has drawn itself.
        screen->settledGrab();
        EXPECT_FALSE(shownNow(upBefore)) << scene.name << ": the window came back mapped";
        const auto again = keptWindow(scene.caption);
        EXPECT_TRUE(again == 0 || !shownNow(again)) << scene.name << ": a window came back";
        if (!placeBefore.isEmpty()) {
            EXPECT_LT(shareChanged(tableAlone, placeBefore), kDrawnShare)
                << scene.name << ": the table does not show where the window stood";
        }
    }
    saveScreen("minimised-table-" + std::string(desktop.name) + "-" + scene.name + ".png");
    EXPECT_TRUE(noneMarked()) << "a window of the client demands attention";
}

const Scene kSheetPutAwayAtThePrompt{"SheetPutAwayAtThePrompt",
                                     [](MinimisedTable& t) {
                                         t.endHand();
                                         t.waitUntil([&] { return t.window(kSheetCaption) != 0; });
                                         t.deal(1);
                                     },
                                     [](MinimisedTable& t) {
                                         t.promptDeclaration();
                                         t.awaitWithdrawn(t.upBefore);
                                     },
                                     [](MinimisedTable& t) { return t.window(kSheetCaption); },
                                     kSheetCaption,
                                     false};

const Scene kSheetStays{
    "SheetStays",           [](MinimisedTable& t) { t.endHand(); },
    [](MinimisedTable&) {}, [](MinimisedTable& t) { return t.window(kSheetCaption); },
    kSheetCaption,          true};

const Scene kSheetShownMeanwhile{
    "SheetShownMeanwhile",
    {},
    [](MinimisedTable& t) {
        t.endHand();
        EXPECT_TRUE(t.waitUntil([&] { return t.keptWindow(kSheetCaption) != 0; }))
            << "no score sheet came";
    },
    [](MinimisedTable& t) { return t.window(kSheetCaption); },
    kSheetCaption,
    true};

// The game hides every bubble as the table is minimised.
const Scene kBubbleHiddenAtTheMinimise{"BubbleHiddenAtTheMinimise",
                                       [](MinimisedTable& t) { t.robotSpeaks(); },
                                       [](MinimisedTable& t) { t.awaitWithdrawn(t.upBefore); },
                                       [](MinimisedTable& t) { return t.window(kSpeechCaption); },
                                       kSpeechCaption,
                                       false};

// A robot speaks while the table is down: the bubble comes, fades out and is parked off the
// screen.
const Scene kBubbleParkedMeanwhile{
    "BubbleParkedMeanwhile",
    {},
    [](MinimisedTable& t) {
        t.robotSpeaks();
        unsigned long bubble = 0;
        EXPECT_TRUE(t.waitUntil([&] { return (bubble = t.keptWindow(kSpeechCaption)) != 0; }))
            << "no bubble came";
        t.awaitWithdrawn(bubble);
    },
    [](MinimisedTable& t) { return t.window(kSpeechCaption); },
    kSpeechCaption,
    false};

const Scene kInformationCardStays{
    "InformationCardStays",
    [](MinimisedTable& t) { t.hoverTable(kLeftAvatarPlace); },
    [](MinimisedTable&) {},
    [](MinimisedTable& t) { return t.shownSized(kInformationCardSize); },
    QString(),
    true};

const Scene kChatHistoryStays{
    "ChatHistoryStays",     [](MinimisedTable& t) { t.clickTable(kChatHistoryLabelPlace); },
    [](MinimisedTable&) {}, [](MinimisedTable& t) { return t.window(kChatHistoryCaption); },
    kChatHistoryCaption,    true};

// The server closes the table while it is down: the history and the closing dialog come.
const Scene kHistoryShownAtClosing{
    "HistoryShownAtClosing",
    {},
    [](MinimisedTable& t) {
        t.send(support::BuildTableClosed({.text = "closed"}));
        EXPECT_TRUE(t.waitUntil([&] { return t.keptWindow(kHeroCaption) != 0; }))
            << "no history came";
    },
    [](MinimisedTable& t) { return t.window(kHeroCaption); },
    kHeroCaption,
    true};

const Scene kClosingDialogShown{
    "ClosingDialogShown",
    {},
    [](MinimisedTable& t) {
        t.send(support::BuildTableClosed({.text = "closed"}));
        EXPECT_TRUE(t.waitUntil([&] { return t.keptWindow(kDialogCaption) != 0; }))
            << "no closing dialog came";
    },
    [](MinimisedTable& t) { return t.window(kDialogCaption); },
    kDialogCaption,
    true};

// The exit dialog waits for its answer as the next hand's cards come: the deal unloads it.
const Scene kExitDialogUnloadedByTheDeal{"ExitDialogUnloadedByTheDeal",
                                         [](MinimisedTable& t) { t.clickTable(kToolbarExitPlace); },
                                         [](MinimisedTable& t) {
                                             t.deal(2);
                                             t.awaitWithdrawn(t.upBefore);
                                         },
                                         [](MinimisedTable& t) { return t.window(kDialogCaption); },
                                         kDialogCaption,
                                         false};

constexpr Desktop kOpenbox{"openbox", Kind::Openbox, true};
constexpr Desktop kXfwm{"xfwm4", Kind::Xfwm4, true};
constexpr Desktop kMutter{"mutter", Kind::Mutter, true};
constexpr Desktop kKWin{"kwin", Kind::KWin, true};
constexpr Desktop kI3{"i3", Kind::I3, false};

INSTANTIATE_TEST_SUITE_P(
    Desktops, MinimisedTable,
    ::testing::Values(
        Case{kOpenbox, kSheetPutAwayAtThePrompt}, Case{kXfwm, kSheetPutAwayAtThePrompt},
        Case{kMutter, kSheetPutAwayAtThePrompt}, Case{kKWin, kSheetPutAwayAtThePrompt},
        Case{kI3, kSheetPutAwayAtThePrompt}, Case{kOpenbox, kSheetStays}, Case{kXfwm, kSheetStays},
        Case{kXfwm, kSheetShownMeanwhile}, Case{kKWin, kSheetShownMeanwhile},
        Case{kOpenbox, kBubbleHiddenAtTheMinimise}, Case{kXfwm, kBubbleHiddenAtTheMinimise},
        Case{kMutter, kBubbleParkedMeanwhile}, Case{kMutter, kInformationCardStays},
        Case{kXfwm, kInformationCardStays}, Case{kKWin, kChatHistoryStays},
        Case{kOpenbox, kHistoryShownAtClosing}, Case{kXfwm, kClosingDialogShown},
        Case{kOpenbox, kExitDialogUnloadedByTheDeal}, Case{kXfwm, kExitDialogUnloadedByTheDeal}),
    [](const ::testing::TestParamInfo<Case>& info) {
        return std::string(info.param.desktop.name) + "_" + info.param.scene.name;
    });

}  // namespace
}  // namespace app_test

// Where the table and the windows over it stand on the desktop as a player lives a game: the
// table the player moved by its caption stays there while windows come and go on the desktop
// (the score sheet, a bubble, another program's window, the taskbar's list changing with them)
// and while a panel goes, and comes whole onto the primary monitor where that monitor changes
// under it; the table that fills the primary monitor stays full-screen over the panel as that
// monitor changes size; and each seat's bubble stands by its seat on the table picture, whatever
// layout the monitor and its panels give the table.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "desktop_panel.h"
#include "four_seat_table.h"
#include "game_window_places.h"
#include "support/server_frames.h"
#include "table_desktop.h"
#include "x_screen.h"

namespace app_test {
namespace {

using Edge = DesktopPanel::Edge;

std::string Describe(const QRect& place) {
    return std::to_string(place.x()) + "," + std::to_string(place.y()) + " " +
           std::to_string(place.width()) + "x" + std::to_string(place.height());
}

// The client lays the table out anew once the desktop's changes have settled: this long after
// the last one it heard of.
constexpr auto kClientSettles = std::chrono::milliseconds(300);

// A panel of the desktop along one edge, so many pixels thick.
struct Panel {
    Edge edge;
    int thickness;
};

// The table on a screen with a panel: tint2 beside openbox, as LXDE has it.
class TableBesideAPanel : public TableDesktop {
  protected:
    void startPanel(Panel at) {
        if (!DesktopPanel::findExecutable(DesktopPanel::Program::Tint2)) {
            GTEST_SKIP() << "tint2 is not installed (package tint2)";
        }
        panel = std::make_unique<DesktopPanel>(xvfb->display(), DesktopPanel::Program::Tint2,
                                               at.edge, at.thickness);
        ASSERT_TRUE(panel->running()) << panel->problem();
    }

    void TearDown() override {
        panel.reset();
        TableDesktop::TearDown();
    }

    std::unique_ptr<DesktopPanel> panel;
};

class MovedTable : public TableBesideAPanel {
  protected:
    support::ScreenSize screenSize() const override { return {1920, 1080}; }

    QRect tablePlace() const { return screen->placeOf(table()).value_or(QRect()); }

    // The client has followed every change of the desktop so far: the window manager has
    // listed or dropped the windows that came or went, the client has heard of that (it answers
    // a ping), has let its settling time pass and answered twice more (the first answer may
    // come from the pass of its event loop that runs its timer), and the manager has done what
    // the client asked of it meanwhile.
    void letTheClientFollowTheDesktop() {
        const auto managerAnswers = [&] {
            return WindowManagerAnswers(xvfb->display(), kStepLimit);
        };
        ASSERT_TRUE(managerAnswers()) << "the window manager does not answer";
        ASSERT_TRUE(clientCaughtUp()) << "the client does not answer";
        std::this_thread::sleep_for(kClientSettles);
        ASSERT_TRUE(clientCaughtUp() && clientCaughtUp()) << "the client does not answer";
        ASSERT_TRUE(managerAnswers()) << "the window manager does not answer";
    }

    // The table is where it was after `what`, once the client followed the change.
    void expectStays(const QRect& place, const std::string& what) {
        ASSERT_NO_FATAL_FAILURE(letTheClientFollowTheDesktop());
        EXPECT_EQ(tablePlace(), place)
            << "after " << what << " the table lies at " << Describe(tablePlace())
            << ", not where the player left it";
    }

    // Another program's window comes up on the desktop (and into the taskbar's list).
    void startOtherProgram() {
        const QString xmessage = QStandardPaths::findExecutable(QStringLiteral("xmessage"));
        if (xmessage.isEmpty()) GTEST_SKIP() << "xmessage is not installed (package x11-utils)";
        other.setProcessEnvironment(ProgramEnvironment(xvfb->display(), folder()));
        other.start(xmessage, {QStringLiteral("-geometry"), QStringLiteral("+1500+900"),
                               QStringLiteral("another program")});
        ASSERT_TRUE(waitUntil([&] { return window(QStringLiteral("xmessage")) != 0; }))
            << "xmessage showed no window";
    }

    void TearDown() override {
        if (other.state() != QProcess::NotRunning) {
            other.kill();
            other.waitForFinished(5000);
        }
        TableBesideAPanel::TearDown();
    }

    QProcess other;
};

TEST_F(MovedTable, StaysWhereThePlayerLeftItTillTheMonitorNoLongerHoldsIt) {
    ASSERT_NO_FATAL_FAILURE(startPanel({Edge::Bottom, 30}));
    ASSERT_NO_FATAL_FAILURE(seatAtTable());
    const QRect laidOut = tablePlace();
    ASSERT_EQ(laidOut, QRect(0, 0, 1040, 796));
    ASSERT_NO_FATAL_FAILURE(dragTable({400, 150}));
    const QRect moved = tablePlace();
    ASSERT_EQ(moved.size(), laidOut.size()) << "the drag resized the table";
    screen->park();

    screenClick(kToolbarScores);
    ASSERT_TRUE(waitUntil([&] { return window(kScoreCaption) != 0; })) << "no score sheet";
    expectStays(moved, "the score sheet came up");
    robotSpeaks();
    ASSERT_TRUE(waitUntil([&] { return window(kBubbleCaption) != 0; })) << "no bubble";
    expectStays(moved, "a bubble came up");
    ASSERT_NO_FATAL_FAILURE(startOtherProgram());
    expectStays(moved, "another program's window came up");
    other.kill();
    other.waitForFinished(5000);
    ASSERT_TRUE(waitUntil([&] { return window(QStringLiteral("xmessage")) == 0; }));
    expectStays(moved, "the other program's window went from the taskbar");
    saveScreen("moved-table-openbox_1920x1080.png");

    // The panel goes: the work area grows, and the moved table still lies whole on the monitor.
    panel.reset();
    ASSERT_TRUE(waitUntil([&] { return screen->workArea() == QRect(0, 0, 1920, 1080); }))
        << "the window manager kept the ended panel's strip out of the work area";
    expectStays(moved, "the panel went");

    // The primary monitor becomes a 1366 x 768 one at the screen's corner: the table, now the
    // frame's width and the monitor's height, comes only as far as it must to lie whole on it.
    ASSERT_NO_FATAL_FAILURE(xrandr({"--setmonitor", "*SMALL", "1366/361x768/203+0+0", "screen"}));
    if (IsSkipped()) return;
    const QRect onTheSmallerMonitor(std::min(moved.x(), 1366 - 1040), 0, 1040, 768);
    EXPECT_TRUE(waitUntil([&] { return tablePlace() == onTheSmallerMonitor; }))
        << "on the smaller monitor the table lies at " << Describe(tablePlace());
    // Once the client has read the table's new size, and drawn it there.
    EXPECT_TRUE(clientCaughtUp()) << "the client does not answer";
    saveScreen("moved-table-onto-the-smaller-monitor.png", screen->settledGrab());
}

// ---- The full-screen table as the primary monitor changes size --------------------------

// A 1366 x 768 screen whose primary monitor xrandr makes 1024 x 768 at its corner, and then
// the whole screen again: openbox sizes a full-screen window to that monitor (xfwm4 and KWin
// hold it at the output's size), and tint2, in the layer above the others, spans the screen's
// bottom edge (it follows the output, not the monitor), beneath the full-screen table alone.
class FullScreenTable : public TableBesideAPanel {
  protected:
    support::ScreenSize screenSize() const override { return {1366, 768}; }

    QRect tablePlace() const { return screen->placeOf(table()).value_or(QRect()); }

    bool fullScreen() const {
        const auto states = screen->statesOf(table());
        return std::count(states.begin(), states.end(), "_NET_WM_STATE_FULLSCREEN") > 0;
    }

    // The windows of other programs (the panel) stacked over the table where they overlap it.
    std::vector<std::string> overTheTable() const {
        std::vector<std::string> over;
        const unsigned long tableWindow = table();
        const QRect place = tablePlace();
        bool aboveTable = false;
        for (const auto& shown : screen->shownStack()) {
            if (shown.id == tableWindow) {
                aboveTable = true;
            } else if (aboveTable && shown.pid != hall.clientPid && shown.place.intersects(place)) {
                over.push_back(shown.program.toStdString());
            }
        }
        return over;
    }

    // The primary monitor becomes one of `size` at the screen's corner, in place of the one
    // before it (which holds the output), as the display settings change it.
    void setPrimaryMonitor(QSize size) {
        const QString geometry = QStringLiteral("%1/%2x%3/%4+0+0")
                                     .arg(size.width())
                                     .arg(size.width() * 254 / 960)
                                     .arg(size.height())
                                     .arg(size.height() * 254 / 960);
        QStringList change{"--setmonitor", "*TABLE", geometry, "screen"};
        if (std::exchange(monitorDefined, true))
            change = QStringList{"--delmonitor", "TABLE"} + change;
        ASSERT_NO_FATAL_FAILURE(xrandr(change));
    }

    // The table fills the primary monitor of `size`, full-screen, with its rows over the panel.
    void expectFillsTheMonitorOf(QSize size) {
        const QRect monitor(QPoint(0, 0), size);
        const std::string on = " on a " + std::to_string(size.width()) + "x" +
                               std::to_string(size.height()) + " monitor";
        waitUntil(
            [&] { return tablePlace() == monitor && fullScreen() && overTheTable().empty(); });
        EXPECT_EQ(tablePlace(), monitor) << "the table lies at " << Describe(tablePlace()) << on;
        EXPECT_TRUE(fullScreen()) << "the table that fills the monitor is not full-screen" << on;
        const std::vector<std::string> over = overTheTable();
        EXPECT_TRUE(over.empty()) << over.front() << " lies over the table's rows" << on;
        saveScreen("full-screen-table-" + std::to_string(size.width()) + "x" +
                   std::to_string(size.height()) + ".png");
    }

    bool monitorDefined = false;
};

// The table comes up full-screen on a 1024 x 768 monitor; that monitor becomes a 1366 x 768
// one (its panel leaves less than the table's own height): the client resizes its full-screen
// window, and the toolkit asks the window manager to end the state as it does.
TEST_F(FullScreenTable, StaysFullScreenOverThePanelAsThePrimaryMonitorChangesSize) {
    ASSERT_NO_FATAL_FAILURE(setPrimaryMonitor({1024, 768}));
    if (IsSkipped()) return;
    ASSERT_NO_FATAL_FAILURE(startPanel({Edge::Bottom, 30}));
    if (IsSkipped()) return;
    ASSERT_NO_FATAL_FAILURE(seatAtTable());
    ASSERT_NO_FATAL_FAILURE(expectFillsTheMonitorOf({1024, 768}));
    ASSERT_NO_FATAL_FAILURE(setPrimaryMonitor({1366, 768}));
    ASSERT_NO_FATAL_FAILURE(expectFillsTheMonitorOf({1366, 768}));
}

// ---- Each seat's bubble by its seat, in each layout ---------------------------------------

struct LayoutCase {
    const char* name;
    support::ScreenSize size;
    std::optional<Panel> panel;
};

void PrintTo(const LayoutCase& layout, std::ostream* out) {
    *out << layout.name;
}

class BubblesByTheirSeats : public TableBesideAPanel,
                            public ::testing::WithParamInterface<LayoutCase> {
  protected:
    support::ScreenSize screenSize() const override { return GetParam().size; }

    bool fullScale() const {
        return GetParam().size.width >= 1024 && GetParam().size.height >= 768;
    }
    double scale() const { return fullScale() ? 1.0 : 800.0 / 1024.0; }

    // The table picture on the screen, from the table window's place: in the middle of a window
    // that fills a monitor larger than the table (below a caption band where it fits), 8 pixels
    // in where the window has the frame's width and 20 down where it has the frame's height.
    QRect tablePicture() const {
        const QRect place = screen->placeOf(table()).value_or(QRect());
        const QSize monitor(GetParam().size.width, GetParam().size.height);
        QPoint pane(place.width() >= 1040 ? 8 : 0, place.height() >= 796 ? 20 : 0);
        if (fullScale() && place.size() == monitor && monitor != QSize(1024, 768)) {
            pane = QPoint((place.width() - 1024) / 2, place.height() >= 796
                                                          ? 20 + (place.height() - 796) / 2
                                                          : (place.height() - 768) / 2);
        }
        return QRect(place.topLeft() + pane, QSize(int(1024 * scale()), int(768 * scale())));
    }

    // The shown bubbles' places.
    std::vector<QRect> bubbles() const {
        std::vector<QRect> shown;
        for (const auto& w : screen->windowsOf(hall.clientPid)) {
            if (w.caption == kBubbleCaption && w.shown && w.place.right() > 0 &&
                w.place.bottom() > 0) {
                shown.push_back(w.place);
            }
        }
        return shown;
    }

    // The seat's player says a quick phrase: the new bubble's place.
    std::optional<QRect> speak(int seat) {
        const std::vector<QRect> before = bubbles();
        send(support::BuildChat(
            {.seat = kSeats[std::size_t(seat)], .phraseList = 1, .phraseNo = 1, .text = "hi"}));
        std::optional<QRect> found;
        waitUntil([&] {
            for (const QRect& place : bubbles()) {
                if (std::find(before.begin(), before.end(), place) == before.end()) found = place;
            }
            return found.has_value();
        });
        return found;
    }
};

// Each bubble stands from the table picture where it stands on the framed table, in every layout:
// across from the picture's left edge; down, the player's own and the opposite seat's from the
// framed window's top (the caption band above the picture), the side seats' from the picture's.
TEST_P(BubblesByTheirSeats, StandByTheirSeatsOnTheTablePicture) {
    if (GetParam().panel) {
        ASSERT_NO_FATAL_FAILURE(startPanel(*GetParam().panel));
    }
    ASSERT_NO_FATAL_FAILURE(seatAtTable());
    const QRect window = screen->placeOf(table()).value_or(QRect());
    const QRect picture = tablePicture();
    for (int seat = 0; seat < 4; ++seat) {
        const auto bubble = speak(seat);
        ASSERT_TRUE(bubble) << "no bubble for seat " << seat;
        const QPointF off =
            QPointF(bubble->topLeft()) - BubblePlace({picture.topLeft(), scale()}, seat);
        EXPECT_LE(std::abs(off.x()), 1.5)
            << "seat " << seat << "'s bubble stands " << off.x()
            << " pixels across from its seat (the window at " << Describe(window)
            << ", the picture at " << Describe(picture) << ")";
        EXPECT_LE(std::abs(off.y()), 1.5)
            << "seat " << seat << "'s bubble stands " << off.y() << " pixels down from its seat";
    }
    // Once the pointer is out of the way and the last bubble has faded in.
    screen->park();
    saveScreen(std::string("bubbles-") + GetParam().name + ".png", screen->settledGrab());
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, BubblesByTheirSeats,
    ::testing::Values(LayoutCase{"Framed1920x1080", {1920, 1080}, std::nullopt},
                      LayoutCase{"FillsThe1366x768Monitor", {1366, 768}, Panel{Edge::Bottom, 30}},
                      LayoutCase{"FillsThe1280x800Monitor", {1280, 800}, Panel{Edge::Bottom, 44}},
                      LayoutCase{"Below1280x800TopPanel", {1280, 800}, Panel{Edge::Top, 28}},
                      LayoutCase{"TheTablesOwnSize1024x768", {1024, 768}, std::nullopt},
                      LayoutCase{"Reduced800x600", {800, 600}, std::nullopt}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

}  // namespace
}  // namespace app_test

// The table on the screens players have: two monitors with the primary one on the right of the
// other (the table and its windows come up on the primary one, at its corner), and the commonest
// laptop screens with a desktop's panel along the top or the bottom edge, on one monitor or on
// the primary one of two, under each window manager (the whole table shows at the scale of the
// monitor's size and takes its clicks, none of it beneath a panel or off the monitor).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "desktop_panel.h"
#include "four_seat_table.h"
#include "hall_run.h"
#include "private_screen_test.h"
#include "program_folder.h"
#include "stand_in_hall.h"
#include "support/fake_game_server.h"
#include "x_screen.h"

namespace app_test {
namespace {

using Kind = support::DesktopWindowManager::Kind;

const QString kExitCaption = QStringLiteral("退出");

// Places on the table picture at the full scale, in its pixels: the reduced table shows the same
// at 800 / 1024.
const QPoint kToolbarExit(887, 746);
const QPoint kChatLine(412, 748);

// A sanitizer build of the client on a loaded machine is slow: every wait is generous.
constexpr auto kStepLimit = std::chrono::seconds(40);

// The client at a table of the fake game server, on a screen the test dresses first (its
// monitors, its panel) and only then gives its window manager.
class DressedScreenTable : public PersonAtScreenTest {
  protected:
    bool withWindowManager() const override { return false; }

    void SetUp() override {
        PersonAtScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_NE(server.port(), 0);
        PrepareProgramFolder(folder());
    }

    void TearDown() override {
        hall.stop();
        if (HasFailure()) std::cerr << "hall output:\n" << hall.output.toStdString() << '\n';
        PersonAtScreenTest::TearDown();
    }

    void startWindowManager(Kind kind) {
        if (!support::DesktopWindowManager::findExecutable(kind)) {
            const char* package = support::DesktopWindowManager::packageOf(kind);
            GTEST_SKIP() << package << " is not installed (package " << package << ")";
        }
        windowManager = std::make_unique<support::DesktopWindowManager>(xvfb->display(), kind);
        ASSERT_TRUE(windowManager->running()) << windowManager->problem();
    }

    void seatAtTable() {
        ASSERT_NO_FATAL_FAILURE(SeatFourPlayers(hall, server, *screen, ProgramIn(folder()),
                                                ProgramEnvironment(xvfb->display(), folder()),
                                                kStepLimit));
        screen->park();
    }

    bool waitUntil(const std::function<bool()>& done) { return hall.waitUntil(done, kStepLimit); }

    unsigned long table() const { return screen->findWindow(kTableCaption); }

    // A screen point of the table picture, given in its pixels at the full scale: the table pane
    // lies 8 pixels in where the window is wider than the table, 20 down where it is higher, and
    // the reduced table shows where the window is narrower or lower.
    QPoint onTable(QPoint at) const {
        const auto place = screen->placeOf(table());
        if (!place) return {};
        const QPoint pane(place->width() > 1024 ? 8 : 0, place->height() > 768 ? 20 : 0);
        const double scale = place->width() < 1024 || place->height() < 768 ? 800.0 / 1024.0 : 1.0;
        return place->topLeft() + pane + QPoint(int(at.x() * scale), int(at.y() * scale));
    }

    void saveScreen(const std::string& name) { savePicture(name, screen->grabScreen()); }

    void savePicture(const std::string& name, const QImage& shown) {
        const auto shots = std::filesystem::path(KORVASH_BUILD_DIR) / "screenshots";
        std::filesystem::create_directories(shots);
        EXPECT_TRUE(shown.save(QString::fromStdString((shots / name).string())));
    }

    // The toolbar's exit button, at this point of the screen, opens the exit dialog: the table
    // took the click.
    void expectExitButtonTakesClicks(QPoint at) {
        screen->click(at);
        EXPECT_TRUE(waitUntil([&] { return screen->findWindow(kExitCaption) != 0; }))
            << "a click on the exit button opened no exit dialog";
    }

    support::FakeGameServer server;
    HallRun hall;
};

// One X screen holding two monitors: 1366 x 768 on the left, the primary 1920 x 1080 on its
// right, as xrandr defines them on a server that keeps them (-noreset).
class TwoMonitors : public DressedScreenTable {
  protected:
    support::ScreenSize screenSize() const override { return {3286, 1080}; }
    const QRect kPrimary{1366, 0, 1920, 1080};

    void SetUp() override {
        DressedScreenTable::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The left one takes the server's only output, so that no monitor spans the screen.
        ASSERT_NO_FATAL_FAILURE(xrandr({"--setmonitor", "LEFT", "1366/361x768/203+0+0", "screen"}));
        ASSERT_NO_FATAL_FAILURE(
            xrandr({"--setmonitor", "*RIGHT", "1920/508x1080/286+1366+0", "none"}));
        ASSERT_NO_FATAL_FAILURE(startWindowManager(Kind::Openbox));
    }
};

TEST_F(TwoMonitors, TheTableAndItsWindowsComeUpOnThePrimaryMonitorAtItsCorner) {
    ASSERT_NO_FATAL_FAILURE(seatAtTable());
    const QRect place = screen->placeOf(table()).value_or(QRect());
    EXPECT_EQ(place, QRect(kPrimary.topLeft(), QSize(1040, 796)))
        << "the table lies at " << place.x() << "," << place.y() << " " << place.width() << "x"
        << place.height();
    // A window placed over the table follows it there.
    screen->click(onTable(kToolbarExit));
    unsigned long dialog = 0;
    ASSERT_TRUE(waitUntil([&] { return (dialog = screen->findWindow(kExitCaption)) != 0; }))
        << "no exit dialog";
    const QRect dialogPlace = screen->placeOf(dialog).value_or(QRect());
    EXPECT_TRUE(place.contains(dialogPlace))
        << "the exit dialog lies at " << dialogPlace.x() << "," << dialogPlace.y();
    saveScreen("two-monitors.png");
}

const QPoint kReadyButton(748, 714);
constexpr std::uint8_t kMsgSeatAction = 16;
constexpr std::uint8_t kSeatActionReady = 1;

using Edge = DesktopPanel::Edge;

// A panel of the desktop along one edge of the primary monitor: a real one the test starts
// beside the window manager, so many pixels thick, or GNOME Shell's top bar, which comes with the
// shell at the thickness the shell gives it.
struct PanelAt {
    enum Program { Tint2, XfcePanel, ShellTopBar };
    Program program;
    Edge edge;
    int thickness = 0;
};

// A player's screen: its monitors (the first the primary one; none: one monitor the X screen's
// size), their panels, shown before the client starts or once it is seated, the scale the
// table should have there, and whether it should take the whole monitor (its panels leave less
// than the table's size free, the window manager's own bar among them).
struct ScreenCase {
    const char* name;
    Kind manager;
    support::ScreenSize size;
    std::vector<QRect> monitors;
    std::vector<PanelAt> panels;
    bool fullScale = true;
    bool panelsAfterSeating = false;
    bool takesWholeMonitor = false;
};

void PrintTo(const ScreenCase& tried, std::ostream* out) {
    *out << tried.name;
}

class TableOnAPlayersScreen : public DressedScreenTable,
                              public ::testing::WithParamInterface<ScreenCase> {
  protected:
    support::ScreenSize screenSize() const override { return GetParam().size; }

    void SetUp() override {
        DressedScreenTable::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (GetParam().monitors.size() > 1) {
            ASSERT_NO_FATAL_FAILURE(defineMonitors());
        }
        ASSERT_NO_FATAL_FAILURE(startWindowManager(GetParam().manager));
        // What the screen shows before the client comes, the panels on it: where a panel is
        // added once the player is seated, it is shown once first to be seen, and ended.
        ASSERT_NO_FATAL_FAILURE(showPanels());
        if (IsSkipped()) return;
        beforeTable = screen->settledGrab();
        savePicture(std::string("desktop-") + GetParam().name + ".png", beforeTable);
        if (GetParam().panelsAfterSeating) {
            panels.clear();
            ASSERT_TRUE(waitUntil([&] { return screen->workArea() == QRect(QPoint(), whole()); }))
                << "the window manager kept the ended panels' strips out of the work area";
        }
    }

    // Gone before their X server.
    void TearDown() override {
        panels.clear();
        DressedScreenTable::TearDown();
    }

    QSize whole() const { return QSize(GetParam().size.width, GetParam().size.height); }
    QRect primary() const {
        return GetParam().monitors.empty() ? QRect(QPoint(), whole()) : GetParam().monitors[0];
    }

    // The monitors as xrandr defines them on a server that keeps them (-noreset): the first
    // takes the server's only output, so that no monitor spans the screen.
    void defineMonitors() {
        const auto& monitors = GetParam().monitors;
        for (std::size_t i = 0; i < monitors.size(); ++i) {
            const QRect& m = monitors[i];
            const QString geometry = QStringLiteral("%1/%2x%3/%4+%5+%6")
                                         .arg(m.width())
                                         .arg(m.width() * 254 / 960)
                                         .arg(m.height())
                                         .arg(m.height() * 254 / 960)
                                         .arg(m.x())
                                         .arg(m.y());
            const QString name =
                (i == 0 ? QStringLiteral("*M") : QStringLiteral("M")) + QString::number(i);
            ASSERT_NO_FATAL_FAILURE(
                xrandr({"--setmonitor", name, geometry,
                        i == 0 ? QStringLiteral("screen") : QStringLiteral("none")}));
        }
    }

    // The panels, once the window manager has left each one's strip out of the work area.
    void showPanels() {
        for (const PanelAt& at : GetParam().panels) {
            if (at.program == PanelAt::ShellTopBar) {
                ASSERT_TRUE(waitUntil([&] { return WorkAreaLeavesOut(*screen, at.edge); }))
                    << "GNOME Shell's top bar never left the work area";
                continue;
            }
            const auto program = at.program == PanelAt::Tint2 ? DesktopPanel::Program::Tint2
                                                              : DesktopPanel::Program::XfcePanel;
            if (!DesktopPanel::findExecutable(program)) {
                GTEST_SKIP() << DesktopPanel::packageOf(program) << " is not installed (package "
                             << DesktopPanel::packageOf(program) << ")";
            }
            panels.push_back(
                std::make_unique<DesktopPanel>(xvfb->display(), program, at.edge, at.thickness));
            ASSERT_TRUE(panels.back()->running()) << panels.back()->problem();
        }
    }

    // The table picture on the screen: a table that fills a monitor larger than it lies in the
    // middle of what the frame leaves; in a window of the table's size it fills the window, in
    // the framed one it lies 8 pixels in and 20 down.
    QRect tablePicture() const {
        const auto place = screen->placeOf(table());
        if (!place) return {};
        const double scale = GetParam().fullScale ? 1.0 : 800.0 / 1024.0;
        const QSize size(int(1024 * scale), int(768 * scale));
        const QSize window = place->size();
        QPoint pane(window.width() > 1024 ? 8 : 0, window.height() > 768 ? 20 : 0);
        if (window == primary().size() && GetParam().fullScale && window != QSize(1024, 768)) {
            pane = QPoint((window.width() - 1024) / 2, window.height() >= 796
                                                           ? 20 + (window.height() - 796) / 2
                                                           : (window.height() - 768) / 2);
        }
        return QRect(place->topLeft() + pane, size);
    }

    QPoint onPicture(QPoint at) const {
        const double scale = GetParam().fullScale ? 1.0 : 800.0 / 1024.0;
        return tablePicture().topLeft() + QPoint(int(at.x() * scale), int(at.y() * scale));
    }

    // The screen's pixels along the table picture's top and bottom rows, on the primary monitor
    // and the table's own: at most a quarter of the points show what the screen showed there
    // before the client came (a panel drawn over the table, or the desktop where the table
    // should be). Its own pixels match by chance at a few points at most.
    bool rowsAreTheTables() const {
        const QRect picture = tablePicture();
        const QImage shown = screen->grabScreen();
        int points = 0, asBefore = 0;
        for (const int y : {picture.top() + 1, picture.bottom() - 1}) {
            for (int x = picture.left() + 4; x < picture.right(); x += 32) {
                const QPoint point(x, y);
                if (!primary().contains(point)) return false;
                ++points;
                if (shown.pixel(point) == beforeTable.pixel(point)) ++asBefore;
            }
        }
        return points > 0 && asBefore * 4 <= points;
    }

    bool readySent() const {
        const auto frames = server.frames();
        return std::any_of(frames.begin(), frames.end(), [](const auto& frame) {
            return support::FrameType(frame) == kMsgSeatAction && frame.size() > 15 &&
                   frame[15] == kSeatActionReady;
        });
    }

    std::vector<std::unique_ptr<DesktopPanel>> panels;
    QImage beforeTable;
};

std::string Describe(const QRect& place) {
    return std::to_string(place.x()) + "," + std::to_string(place.y()) + " " +
           std::to_string(place.width()) + "x" + std::to_string(place.height());
}

// The table lies whole on the primary monitor at the scale the monitor's size gives, the
// screen shows its top and bottom rows (no panel over them), and 开始 and the chat line take
// their clicks; the exit button too.
TEST_P(TableOnAPlayersScreen, LiesWholeOnThePrimaryMonitorAndTakesItsClicks) {
    ASSERT_NO_FATAL_FAILURE(seatAtTable());
    if (GetParam().panelsAfterSeating) {
        // The table laid out beside no panel lies beneath the new one until it follows: seen
        // before the panel has drawn itself, it would pass for whole.
        const auto seated = screen->placeOf(table());
        ASSERT_NO_FATAL_FAILURE(showPanels());
        EXPECT_TRUE(waitUntil([&] { return screen->placeOf(table()) != seated; }))
            << "the table was not laid out anew for the panel";
    }
    const auto lies = [&] { return primary().contains(tablePicture()) && rowsAreTheTables(); };
    waitUntil(lies);
    saveScreen(std::string("screen-") + GetParam().name + ".png");
    const QRect place = screen->placeOf(table()).value_or(QRect());
    EXPECT_TRUE(primary().contains(place) && primary().contains(tablePicture()))
        << "the table window lies at " << Describe(place) << ", its picture at "
        << Describe(tablePicture()) << ", on the monitor " << Describe(primary());
    EXPECT_TRUE(rowsAreTheTables()) << "the table's top or bottom row does not show";
    if (GetParam().takesWholeMonitor) {
        EXPECT_TRUE(place == primary()) << "the table window lies at " << Describe(place)
                                        << " beside the panel, not over the whole monitor";
    }

    ASSERT_TRUE(waitUntil([&] {
        screen->click(onPicture(kChatLine));
        return screen->focusWindow() != 0;
    }));
    screen->typeText("hello");
    screen->pressKeys({std::string("Return")});
    EXPECT_THAT(FirstSentChatLine(hall, server, std::chrono::seconds(10)),
                ::testing::EndsWith(" hello"))
        << "the chat line did not take the click and the line";

    // Each click is made anew until the server hears it: a click on a window that is still
    // coming up can be lost.
    EXPECT_TRUE(waitUntil([&] {
        if (readySent()) return true;
        screen->click(onPicture(kReadyButton));
        return hall.waitUntil([&] { return readySent(); }, std::chrono::seconds(3));
    })) << "开始 did not make the player ready";
    screen->park();
    expectExitButtonTakesClicks(onPicture(kToolbarExit));
}

// GNOME Shell's top bar where GNOME has its panel; tint2 at the bottom under mutter, as a dock
// sits there; tint2 under KWin, whose own panel (plasmashell) ends at its start without Plasma's
// desktop shell; xfce4-panel under xfwm4.
constexpr PanelAt kTopBar{PanelAt::ShellTopBar, Edge::Top};

INSTANTIATE_TEST_SUITE_P(
    Desktops, TableOnAPlayersScreen,
    ::testing::Values(
        ScreenCase{"gnomeShell_1024x768_TopBar", Kind::GnomeShell, {1024, 768}, {}, {kTopBar}},
        ScreenCase{"mutter_1024x768_Tint2Bottom",
                   Kind::Mutter,
                   {1024, 768},
                   {},
                   {{PanelAt::Tint2, Edge::Bottom, 44}}},
        ScreenCase{"gnomeShell_1366x768_TopBar", Kind::GnomeShell, {1366, 768}, {}, {kTopBar}},
        ScreenCase{"mutter_1366x768_Tint2Bottom",
                   Kind::Mutter,
                   {1366, 768},
                   {},
                   {{PanelAt::Tint2, Edge::Bottom, 44}}},
        ScreenCase{"kwin_1024x768_Tint2Top",
                   Kind::KWin,
                   {1024, 768},
                   {},
                   {{PanelAt::Tint2, Edge::Top, 32}}},
        ScreenCase{"kwin_1024x768_Tint2Bottom",
                   Kind::KWin,
                   {1024, 768},
                   {},
                   {{PanelAt::Tint2, Edge::Bottom, 44}}},
        ScreenCase{"kwin_1366x768_Tint2Top",
                   Kind::KWin,
                   {1366, 768},
                   {},
                   {{PanelAt::Tint2, Edge::Top, 32}}},
        ScreenCase{"kwin_1366x768_Tint2Bottom",
                   Kind::KWin,
                   {1366, 768},
                   {},
                   {{PanelAt::Tint2, Edge::Bottom, 44}}},
        ScreenCase{"openbox_1366x768_Tint2Bottom",
                   Kind::Openbox,
                   {1366, 768},
                   {},
                   {{PanelAt::Tint2, Edge::Bottom, 30}}},
        ScreenCase{"xfwm4_1366x768_XfcePanelBottom",
                   Kind::Xfwm4,
                   {1366, 768},
                   {},
                   {{PanelAt::XfcePanel, Edge::Bottom, 30}}},
        ScreenCase{"kwin_1280x800_Tint2Bottom",
                   Kind::KWin,
                   {1280, 800},
                   {},
                   {{PanelAt::Tint2, Edge::Bottom, 44}}},
        ScreenCase{"openbox_1280x800_Tint2TopAndBottom",
                   Kind::Openbox,
                   {1280, 800},
                   {},
                   {{PanelAt::Tint2, Edge::Top, 24}, {PanelAt::Tint2, Edge::Bottom, 24}}},
        ScreenCase{"openbox_1280x720_Tint2Bottom",
                   Kind::Openbox,
                   {1280, 720},
                   {},
                   {{PanelAt::Tint2, Edge::Bottom, 30}},
                   false},
        ScreenCase{"i3_1366x768", Kind::I3, {1366, 768}, {}, {}},
        ScreenCase{"i3bar_1366x768", Kind::I3AsShipped, {1366, 768}, {}, {}, true, false, true},
        ScreenCase{"openbox_PrimaryLeft1366x768WithTint2",
                   Kind::Openbox,
                   {3286, 1080},
                   {QRect(0, 0, 1366, 768), QRect(1366, 0, 1920, 1080)},
                   {{PanelAt::Tint2, Edge::Bottom, 30}}},
        ScreenCase{"xfwm4_PrimaryRight1366x768WithXfcePanel",
                   Kind::Xfwm4,
                   {3286, 1080},
                   {QRect(1920, 0, 1366, 768), QRect(0, 0, 1920, 1080)},
                   {{PanelAt::XfcePanel, Edge::Bottom, 30}}},
        ScreenCase{"openbox_1366x768_Tint2AddedAtTheTable",
                   Kind::Openbox,
                   {1366, 768},
                   {},
                   {{PanelAt::Tint2, Edge::Bottom, 30}},
                   true,
                   true}),
    [](const ::testing::TestParamInfo<ScreenCase>& info) { return info.param.name; });

}  // namespace
}  // namespace app_test

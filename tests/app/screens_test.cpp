// The table on the screens players have: two monitors with the primary one on the right of the
// other (the table and its windows come up on the primary one, at its corner), and a desktop's
// panel along the top or the bottom edge under GNOME's mutter and KDE Plasma's KWin (the whole
// table shows and takes its clicks, none of it beneath the panel or off the screen).
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "four_seat_table.h"
#include "hall_run.h"
#include "private_screen_test.h"
#include "program_folder.h"
#include "stand_in_hall.h"
#include "stand_in_panel.h"
#include "support/fake_game_server.h"
#include "x_screen.h"

namespace app_test {
namespace {

using Kind = support::DesktopWindowManager::Kind;

const QString kExitCaption = QStringLiteral("退出");

// Places on the table picture at the full scale, in its pixels: the reduced table shows the same
// at 800 / 1024.
const QPoint kOwnAvatar(52, 712);
const QPoint kLeftAvatar(42, 46);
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

    void saveScreen(const std::string& name) {
        const auto shots = std::filesystem::path(KORVASH_BUILD_DIR) / "screenshots";
        std::filesystem::create_directories(shots);
        EXPECT_TRUE(screen->grabScreen().save(QString::fromStdString((shots / name).string())));
    }

    // The toolbar's exit button opens the exit dialog: the table took the click.
    void expectExitButtonTakesClicks() {
        screen->click(onTable(kToolbarExit));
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
        const QString xrandr = QStandardPaths::findExecutable(QStringLiteral("xrandr"));
        if (xrandr.isEmpty()) GTEST_SKIP() << "xrandr is not installed (package x11-xserver-utils)";
        // The left one takes the server's only output, so that no monitor spans the screen.
        for (const QStringList& monitor :
             {QStringList{"--setmonitor", "LEFT", "1366/361x768/203+0+0", "screen"},
              QStringList{"--setmonitor", "*RIGHT", "1920/508x1080/286+1366+0", "none"}}) {
            QProcess run;
            run.setProcessEnvironment(ProgramEnvironment(xvfb->display(), folder()));
            run.start(xrandr, monitor);
            ASSERT_TRUE(run.waitForFinished(10000) && run.exitCode() == 0)
                << "xrandr " << monitor.join(' ').toStdString() << ": "
                << run.readAllStandardError().toStdString();
        }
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

struct PanelCase {
    const char* name;
    Kind manager;
    support::ScreenSize size;
    StandInPanel::Edge edge;
    int thickness;
};

void PrintTo(const PanelCase& tried, std::ostream* out) {
    *out << tried.name;
}

class PanelOnTheDesktop : public DressedScreenTable,
                          public ::testing::WithParamInterface<PanelCase> {
  protected:
    support::ScreenSize screenSize() const override { return GetParam().size; }

    void SetUp() override {
        DressedScreenTable::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_NO_FATAL_FAILURE(startWindowManager(GetParam().manager));
        const PanelCase& tried = GetParam();
        const QSize size(tried.size.width, tried.size.height);
        panel = std::make_unique<StandInPanel>(xvfb->display(), size, tried.edge, tried.thickness);
        ASSERT_TRUE(panel->shown()) << "the panel could not be made";
        // The client reads the work area as it starts: the manager has taken the panel in.
        const int rest = size.height() - tried.thickness;
        const QRect left = tried.edge == StandInPanel::Edge::Top
                               ? QRect(0, tried.thickness, size.width(), rest)
                               : QRect(0, 0, size.width(), rest);
        ASSERT_TRUE(waitUntil([&] { return panel->workArea() == left; }))
            << "the window manager never left the panel's strip out of the work area";
    }

    // Gone before its X server.
    void TearDown() override {
        panel.reset();
        DressedScreenTable::TearDown();
    }

    // Whether the screen shows the table, not the panel, at these points of the table picture,
    // all on the screen.
    bool tableShowsAt(const std::vector<QPoint>& points) const {
        const QImage shown = screen->grabScreen();
        return std::all_of(points.begin(), points.end(), [&](QPoint at) {
            const QPoint point = onTable(at);
            return shown.rect().contains(point) && shown.pixel(point) != StandInPanel::kColour;
        });
    }

    std::unique_ptr<StandInPanel> panel;
};

// The whole table shows: on the screen and clear of the panel, or over it in the full-screen
// state; the seats, the chat line and the toolbar show, and the exit button takes its click.
TEST_P(PanelOnTheDesktop, TheWholeTableShowsAndTakesItsClicks) {
    ASSERT_NO_FATAL_FAILURE(seatAtTable());
    const std::vector<QPoint> points{kOwnAvatar, kLeftAvatar, kChatLine, kToolbarExit};
    waitUntil([&] { return tableShowsAt(points); });
    saveScreen(std::string("panel-") + GetParam().name + ".png");
    const QRect place = screen->placeOf(table()).value_or(QRect());
    const QRect whole(QPoint(), QSize(GetParam().size.width, GetParam().size.height));
    const auto states = screen->statesOf(table());
    const bool fullScreen =
        std::count(states.begin(), states.end(), "_NET_WM_STATE_FULLSCREEN") > 0;
    EXPECT_TRUE(whole.contains(place) && (fullScreen || !place.intersects(panel->place())))
        << "the table lies at " << place.x() << "," << place.y() << " " << place.width() << "x"
        << place.height() << (fullScreen ? " (full screen)" : "");
    EXPECT_TRUE(tableShowsAt(points)) << "a seat, the chat line or the toolbar does not show";
    expectExitButtonTakesClicks();
}

using Edge = StandInPanel::Edge;

INSTANTIATE_TEST_SUITE_P(
    Desktops, PanelOnTheDesktop,
    ::testing::Values(
        PanelCase{"mutter_1024x768_TopBar", Kind::Mutter, {1024, 768}, Edge::Top, 32},
        PanelCase{"mutter_1024x768_BottomPanel", Kind::Mutter, {1024, 768}, Edge::Bottom, 44},
        PanelCase{"mutter_1366x768_TopBar", Kind::Mutter, {1366, 768}, Edge::Top, 32},
        PanelCase{"mutter_1366x768_BottomPanel", Kind::Mutter, {1366, 768}, Edge::Bottom, 44},
        PanelCase{"kwin_1024x768_TopBar", Kind::KWin, {1024, 768}, Edge::Top, 32},
        PanelCase{"kwin_1024x768_BottomPanel", Kind::KWin, {1024, 768}, Edge::Bottom, 44},
        PanelCase{"kwin_1366x768_TopBar", Kind::KWin, {1366, 768}, Edge::Top, 32},
        PanelCase{"kwin_1366x768_BottomPanel", Kind::KWin, {1366, 768}, Edge::Bottom, 44}),
    [](const ::testing::TestParamInfo<PanelCase>& info) { return info.param.name; });

}  // namespace
}  // namespace app_test

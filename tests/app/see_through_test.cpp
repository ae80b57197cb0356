// The real program's see-through windows on a desktop with a window manager (openbox), without
// and with a compositing manager (xcompmgr): the score sheet over the table shows the table
// through it, blended; and speech bubbles that faded out leave nothing on the screen. The sheet
// also on GNOME's compositing mutter, as the X session's window manager and as the Wayland
// compositor of a GNOME session (nested in a window of the X server, the client on its
// XWayland), and on KDE's KWin. What the screen shows is read off it; the fake game server plays
// the table.
#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "four_seat_table.h"
#include "hall_run.h"
#include "private_screen_test.h"
#include "program_folder.h"
#include "program_problem.h"
#include "stand_in_hall.h"
#include "support/child_process.h"
#include "support/fake_game_server.h"
#include "support/scoped_environment.h"
#include "support/server_frames.h"
#include "support/wayland_session.h"
#include "x_screen.h"

// Xlib last: its macros clash with other names.
#include <X11/Xlib.h>

namespace app_test {
namespace {

using Frame = support::FakeGameServer::Frame;

const QString kScoreCaption = QStringLiteral("战绩板");
const QString kBubbleCaption = QStringLiteral("speakbox");
constexpr const auto& kSeats = kFourSeats;
// The score sheet's alpha, of 255.
constexpr int kSheetAlpha = 200;

// A sanitizer build of the client on a loaded machine is slow: every wait is generous.
constexpr auto kStepLimit = std::chrono::seconds(40);

// Where the pictures of this test go for a person to look at.
std::filesystem::path PictureFolder() {
    const char* chosen = std::getenv("KORVASH_PICTURES");
    return chosen ? std::filesystem::path(chosen)
                  : std::filesystem::path(KORVASH_BUILD_DIR) / "screenshots";
}

using Manager = support::DesktopWindowManager::Kind;

struct Desktop {
    std::string name;
    bool compositing;  // xcompmgr beside the window manager
    Manager manager = Manager::Openbox;
    // GNOME's Wayland session in a window of the X server, which has no window manager itself.
    bool nestedWayland = false;
};

void PrintTo(const Desktop& desktop, std::ostream* out) {
    *out << desktop.name;
}

class SeeThrough : public PersonAtScreenTest, public ::testing::WithParamInterface<Desktop> {
  protected:
    bool withWindowManager() const override { return !GetParam().nestedWayland; }
    WindowManagerKind windowManagerKind() const override { return GetParam().manager; }

    void SetUp() override {
        PersonAtScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (GetParam().nestedWayland) {
            ASSERT_NO_FATAL_FAILURE(startNestedSession());
        }
        if (IsSkipped()) return;
        // A window can go between the screen's listing and a question about it (the
        // compositing manager's own come and go): Xlib's default handler would end the test.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        ASSERT_NE(server.port(), 0);
        PrepareProgramFolder(folder());
        if (GetParam().compositing) {
            ASSERT_NO_FATAL_FAILURE(startCompositingManager());
        }
    }

    void TearDown() override {
        hall.stop();
        if (compositor.state() != QProcess::NotRunning) {
            compositor.kill();
            compositor.waitForFinished(5000);
        }
        if (HasFailure()) std::cerr << "hall output:\n" << hallOutput.toStdString() << '\n';
        screen.reset();
        session.reset();
        seen.reset();
        PersonAtScreenTest::TearDown();
    }

    // mutter as a Wayland compositor in a window at the X server's corner: the person clicks
    // and the test finds windows on its XWayland, and the X server's own screen shows the
    // session's pixels.
    void startNestedSession() {
        using Session = support::WaylandSession;
        if (const auto missing = Session::missingPackage(Session::Kind::MutterNested)) {
            GTEST_SKIP() << *missing << " is not installed (package " << *missing
                         << "); the see-through windows are untested on GNOME's Wayland session";
        }
        session = std::make_unique<Session>(Session::Kind::MutterNested, xvfb->display());
        ASSERT_TRUE(session->running()) << session->problem();
        seen = std::move(screen);
        seen->park();
        screen = std::make_unique<XScreen>(session->display());
        ASSERT_TRUE(screen->ready()) << "no XTest extension on " << session->display();
    }

    // The screen's pixels as the player sees them, and the pointer a player moves over them
    // (in a nested session the compositor's own input, as a person's).
    XScreen& pixels() const { return seen ? *seen : *screen; }

    QProcessEnvironment programEnvironment() const {
        if (!session) return ProgramEnvironment(xvfb->display(), folder());
        QProcessEnvironment env = ProgramEnvironment(session->display(), folder());
        for (const auto& [name, value] : session->programVariables()) {
            env.insert(QString::fromStdString(name), QString::fromStdString(value));
        }
        return env;
    }

    // xcompmgr, from Debian, once it owns the screen's compositing selection.
    void startCompositingManager() {
        const auto program = support::FindOnPath("xcompmgr");
        if (!program) GTEST_SKIP() << "xcompmgr is not installed (package xcompmgr)";
        compositor.setProcessEnvironment(ProgramEnvironment(xvfb->display(), folder()));
        compositor.setProcessChannelMode(QProcess::MergedChannels);
        compositor.start(QString::fromStdString(*program), {});
        ASSERT_TRUE(compositor.waitForStarted(5000)) << ProgramProblem(compositor);
        Display* display = XOpenDisplay(xvfb->display().c_str());
        ASSERT_NE(display, nullptr);
        const Atom selection = XInternAtom(display, "_NET_WM_CM_S0", False);
        const bool owned = waitUntil([&] { return XGetSelectionOwner(display, selection) != 0; });
        XCloseDisplay(display);
        ASSERT_TRUE(owned) << "xcompmgr did not take the screen: " << ProgramProblem(compositor);
    }

    void seatAtTable() {
        ASSERT_NO_FATAL_FAILURE(SeatFourPlayers(hall, server, *screen, ProgramIn(folder()),
                                                programEnvironment(), kStepLimit));
        screen->park();
    }

    bool waitUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds limit = kStepLimit) {
        return hall.waitUntil(done, limit);
    }

    void savePicture(const std::string& name) {
        pixels().park();
        std::filesystem::create_directories(PictureFolder());
        EXPECT_TRUE(
            pixels().grabScreen().save(QString::fromStdString((PictureFolder() / name).string())));
    }

    // The hand's four results bring the score sheet up over the table, where the next-hand
    // clock counts beneath it. Its white panels show the table's dark felt through them,
    // blended at the sheet's alpha: the screen under a panel is the table's colour blended
    // with the sheet's.
    void expectTheSheetShowsTheTableThroughItBlended();

    support::ScopedEnvironment scopedEnvironment;
    support::FakeGameServer server;
    HallRun hall;
    QProcess compositor;
    QString& hallOutput = hall.output;
    std::unique_ptr<support::WaylandSession> session;
    std::unique_ptr<XScreen> seen;  // the X server's own screen, under a nested session
};

// How far apart two colours are, in their most different channel.
int Distance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

// The sheet's white result panels at its alpha over what the table shows there.
QRgb OverTable(QRgb table) {
    const auto channel = [](int beneath) {
        return (255 * kSheetAlpha + beneath * (255 - kSheetAlpha) + 127) / 255;
    };
    return qRgb(channel(qRed(table)), channel(qGreen(table)), channel(qBlue(table)));
}

// The share of the picture's pixels that are light (the sheet's panels, blended or not).
double LightShare(const QImage& picture) {
    if (picture.isNull()) return 0;
    int light = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) light += qGray(picture.pixel(x, y)) > 150;
    }
    return double(light) / (double(picture.width()) * picture.height());
}

void SeeThrough::expectTheSheetShowsTheTableThroughItBlended() {
    ASSERT_NO_FATAL_FAILURE(seatAtTable());
    server.send(support::PlainHandResult(2, false, 200));
    server.send(support::PlainHandResult(1, true, 300));
    server.send(support::PlainHandResult(8, false, 200));
    server.send(support::PlainHandResult(4, true, 100));
    std::optional<QRect> sheet;
    ASSERT_TRUE(waitUntil([&] {
        sheet = screen->placeOf(screen->findWindow(kScoreCaption));
        return sheet && sheet->width() >= 600;
    })) << "no score sheet";
    pixels().park();
    // The four seats' panels, inside their borders, once the sheet and what it shows through
    // are drawn: the window is placed before its first drawing, and its light panels cover
    // most of the place then.
    const QRect panels(sheet->left() + 12, sheet->top() + 100, 4 * 160 - 30, 280);
    QImage through;
    ASSERT_TRUE(waitUntil([&] {
        through = pixels().settledGrab(panels);
        return LightShare(through) > 0.5;
    })) << "the score sheet was not drawn";
    savePicture("sheet-over-table-" + GetParam().name + ".png");

    // The person closes the sheet with its close button, top right: the table alone.
    pixels().click(QPoint(sheet->right() - 10, sheet->top() + 19));
    ASSERT_TRUE(waitUntil([&] { return screen->findWindow(kScoreCaption) == 0; }))
        << "the score sheet stayed";
    pixels().park();
    // The table drawn again where the sheet stood: its dark felt.
    QImage table;
    ASSERT_TRUE(waitUntil([&] {
        table = pixels().settledGrab(panels);
        return LightShare(table) < 0.5;
    })) << "the table was not drawn again where the sheet stood";
    ASSERT_EQ(table.size(), through.size());

    int dark = 0;
    int blended = 0;
    for (int y = 0; y < table.height(); ++y) {
        for (int x = 0; x < table.width(); ++x) {
            const QRgb beneath = table.pixel(x, y);
            if (qGray(beneath) > 150) continue;  // where the table is light, both are alike
            ++dark;
            if (Distance(through.pixel(x, y), OverTable(beneath)) <= 20) ++blended;
        }
    }
    ASSERT_GT(dark, 10000) << "the table under the sheet is not the dark felt";
    EXPECT_GT(blended, dark * 8 / 10)
        << blended << " of " << dark << " pixels over the table's felt show it blended; e.g. "
        << std::hex << through.pixel(20, 20) << " over " << table.pixel(20, 20);
}

TEST_P(SeeThrough, TheScoreSheetShowsTheTableThroughItBlended) {
    expectTheSheetShowsTheTableThroughItBlended();
}

// A dozen quick phrases from the three other seats: each bubble fades in, stays and fades
// out, and is parked off the screen. Afterwards no bubble is on the screen, not even the strip
// a window manager keeps in view of a window placed off it, along the screen's left and top.
TEST_P(SeeThrough, FadedBubblesLeaveNothingOnTheScreen) {
    writeFile(ProgramIn({}).parent_path() / "chat.txt",
              "[chat]\r\nnum=1\r\n1=hello\r\n[chat1]\r\nnum=1\r\n1=bye\r\n");
    ASSERT_NO_FATAL_FAILURE(seatAtTable());
    const QImage before = screen->grabScreen();
    for (int round = 0; round < 4; ++round) {
        for (const std::uint8_t seat : {kSeats[1], kSeats[2], kSeats[3]}) {
            server.send(support::BuildChat(
                {.seat = seat, .phraseList = 1, .phraseNo = 1, .text = "hello"}));
        }
        ASSERT_TRUE(waitUntil([&] { return screen->findWindow(kBubbleCaption) != 0; }))
            << "no bubble in round " << round;
        ASSERT_TRUE(waitUntil([&] { return screen->findWindow(kBubbleCaption) == 0; }))
            << "a bubble stayed on the screen after its fade in round " << round;
    }
    savePicture("bubbles-faded-" + GetParam().name + ".png");
    const QImage after = screen->grabScreen();
    for (const QRect& edge : {QRect(0, 0, 60, before.height()), QRect(0, 0, before.width(), 60)}) {
        int changed = 0;
        for (int y = edge.top(); y <= edge.bottom(); ++y) {
            for (int x = edge.left(); x <= edge.right(); ++x) {
                if (Distance(before.pixel(x, y), after.pixel(x, y)) > 8) ++changed;
            }
        }
        EXPECT_EQ(changed, 0) << "pixels changed along the screen's edge " << edge.x() << ","
                              << edge.y() << " " << edge.width() << "x" << edge.height();
    }
}

INSTANTIATE_TEST_SUITE_P(Desktops, SeeThrough,
                         ::testing::Values(Desktop{"openbox", false},
                                           Desktop{"openbox_xcompmgr", true}),
                         [](const auto& info) { return info.param.name; });

// GNOME's mutter composites the screen itself: on X11 as the window manager, on Wayland as the
// compositor (nested here, where its pixels can be read), the client on its XWayland.
class SeeThroughOnGnome : public SeeThrough {};

TEST_P(SeeThroughOnGnome, TheScoreSheetShowsTheTableThroughItBlended) {
    expectTheSheetShowsTheTableThroughItBlended();
}

INSTANTIATE_TEST_SUITE_P(Desktops, SeeThroughOnGnome,
                         ::testing::Values(Desktop{"mutter_x11", false, Manager::Mutter},
                                           Desktop{"mutter_nested_wayland", false, Manager::Mutter,
                                                   true}),
                         [](const auto& info) { return info.param.name; });

// KDE Plasma's KWin composites the X screen itself (through OpenGL).
class SeeThroughOnPlasma : public SeeThrough {};

TEST_P(SeeThroughOnPlasma, TheScoreSheetShowsTheTableThroughItBlended) {
    expectTheSheetShowsTheTableThroughItBlended();
}

INSTANTIATE_TEST_SUITE_P(Desktops, SeeThroughOnPlasma,
                         ::testing::Values(Desktop{"kwin_x11", false, Manager::KWin}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace app_test

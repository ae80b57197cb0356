// The real program's windows on a player's desktop: under the window manager, which activates
// the table again as a window goes. The exit dialog, opened from the toolbar, from the table's
// close button and with Esc, is dismissed every way a person dismisses it (取消, the manager's
// close, Alt+F4) and the client lives on; 确定 at last leaves the table and the client still
// lives, as it waits for the hall to send it to another. The toolbar's other windows go by the
// manager's close and Alt+F4 while they are active, and come again. A tap on a drag area leaves
// its window where it is.
#include <gtest/gtest.h>
#include <poll.h>

#include <QCoreApplication>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

#include "local_table.h"
#include "person_at_local_table_test.h"
#include "private_screen_test.h"
#include "program_folder.h"
#include "stand_in_hall.h"
#include "x_screen.h"

// Xlib last: its macros clash with other names.
#include <X11/Xlib.h>

namespace app_test {
namespace {

const QString kExitCaption = QStringLiteral("退出");

// The full layout (a 1280 x 1024 screen), in the table window's pixels.
const QPoint kToolbarChat(685, 732);
const QPoint kToolbarSettings(825, 732);
const QPoint kToolbarScores(685, 765);
const QPoint kToolbarHistory(755, 765);
const QPoint kToolbarExit(895, 766);
const QPoint kTableCloseButton(1026, 9);
const QPoint kEmptyTable(500, 300);
// The exit dialog's buttons, in its own pixels.
const QPoint kDialogOk(92, 115);
const QPoint kDialogCancel(187, 115);

// A dismissal is followed by this long a wait in which the client must live on: the crash came
// within two seconds, once the manager had activated the table.
constexpr auto kAfterDismissal = std::chrono::milliseconds(2500);
constexpr int kTurnSeconds = 90;

class WindowManagerDesktop : public PersonAtLocalTableTest {
  public:
    unsigned long table() const { return screen->findWindow(kTableCaption); }
    unsigned long dialog() const { return screen->findWindow(kExitCaption); }
    unsigned long window(const QString& caption) const { return screen->findWindow(caption); }

    void clickIn(unsigned long window, QPoint at) {
        if (const auto origin = screen->origin(window)) screen->click(*origin + at);
    }
    void tapKey(const char* key) { screen->pressKeys({key}); }

  protected:
    // Clicks `button` on the table until the window of `caption` shows.
    void openFromToolbar(QPoint button, const QString& caption) {
        ASSERT_TRUE(local.waitUntil(
            [&] {
                if (window(caption) != 0) return true;
                clickIn(table(), button);
                return local.waitUntil([&] { return window(caption) != 0; },
                                       std::chrono::seconds(5));
            },
            std::chrono::seconds(45)))
            << "no window " << caption.toStdString();
    }
    // The window of `caption` went, and the client lived on after it.
    void gone(const QString& caption, const char* how) {
        EXPECT_TRUE(local.waitUntil([&] { return window(caption) == 0; }))
            << caption.toStdString() << " stayed after " << how;
        ASSERT_TRUE(livesThrough(kAfterDismissal))
            << "the client ended after " << how << " on " << caption.toStdString();
    }
    // Alt+F4 to the window, once the manager has made it the active one.
    void altF4(unsigned long target) {
        screen->activate(target);
        local.waitUntil([] { return false; }, std::chrono::milliseconds(500));
        screen->pressKeys({"Alt_L", "F4"});
    }

    // The client is still there after `span`, and its output holds no sanitizer's report.
    bool livesThrough(std::chrono::milliseconds span) {
        local.waitUntil([] { return false; }, span);
        return local.clientRuns() && !local.hall.output.contains(QStringLiteral("Sanitizer"));
    }
};

struct Opening {
    const char* name;
    std::function<void(WindowManagerDesktop&)> open;
};

void PrintTo(const Opening& opening, std::ostream* out) {
    *out << opening.name;
}

class ExitDialogOpened : public WindowManagerDesktop,
                         public ::testing::WithParamInterface<Opening> {
  protected:
    void open() {
        // Each try is made anew while the dialog has not come: a click on a window the
        // manager is still bringing up can be lost.
        ASSERT_TRUE(local.waitUntil(
            [&] {
                if (dialog() != 0) return true;
                GetParam().open(*this);
                return local.waitUntil([&] { return dialog() != 0; }, std::chrono::seconds(5));
            },
            std::chrono::seconds(45)))
            << "no exit dialog from the " << GetParam().name;
    }
    void dismissed(const char* how) { ASSERT_NO_FATAL_FAILURE(gone(kExitCaption, how)); }
    // The dialog shows on the screen, not the manager's empty frame: most of it is drawn.
    bool dialogDrawn() {
        const auto place = screen->placeOf(dialog());
        if (!place) return false;
        const QImage shot = screen->grab(*place);
        int drawn = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) drawn += qGray(shot.pixel(x, y)) > 24 ? 1 : 0;
        }
        return drawn * 2 > shot.width() * shot.height();
    }
};

TEST_P(ExitDialogOpened, IsDismissedEveryWayAndTheClientLivesOn) {
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_TRUE(local.waitUntil([&] { return dialogDrawn(); }, std::chrono::seconds(10)))
        << "the exit dialog is not drawn on the screen";
    clickIn(dialog(), kDialogCancel);
    ASSERT_NO_FATAL_FAILURE(dismissed("取消"));

    ASSERT_NO_FATAL_FAILURE(open());
    screen->close(dialog());
    ASSERT_NO_FATAL_FAILURE(dismissed("the manager's close"));

    ASSERT_NO_FATAL_FAILURE(open());
    altF4(dialog());
    ASSERT_NO_FATAL_FAILURE(dismissed("Alt+F4"));

    ASSERT_NO_FATAL_FAILURE(open());
    clickIn(dialog(), kDialogOk);
    EXPECT_TRUE(local.waitUntil([&] { return local.log.has("the client left"); }))
        << "确定 did not leave the table";
    ASSERT_NO_FATAL_FAILURE(dismissed("确定"));
}

INSTANTIATE_TEST_SUITE_P(
    UnderAWindowManager, ExitDialogOpened,
    ::testing::Values(
        Opening{"Toolbar", [](WindowManagerDesktop& t) { t.clickIn(t.table(), kToolbarExit); }},
        Opening{"TableCloseButton",
                [](WindowManagerDesktop& t) { t.clickIn(t.table(), kTableCloseButton); }},
        Opening{"EscapeKey",
                [](WindowManagerDesktop& t) {
                    t.clickIn(t.table(), kEmptyTable);  // the table takes the keys
                    t.tapKey("Escape");
                }}),
    [](const ::testing::TestParamInfo<Opening>& info) { return std::string(info.param.name); });

struct ToolbarWindow {
    const char* name;
    QPoint button;
    QString caption;
    bool takesKeys;  // false: read and clicked, never typed into
};

void PrintTo(const ToolbarWindow& window, std::ostream* out) {
    *out << window.name;
}

class ToolbarWindowActive : public WindowManagerDesktop,
                            public ::testing::WithParamInterface<ToolbarWindow> {};

TEST_P(ToolbarWindowActive, GoesByTheManagersCloseAndComesAgain) {
    const ToolbarWindow& shown = GetParam();
    ASSERT_NO_FATAL_FAILURE(openFromToolbar(shown.button, shown.caption));
    screen->activate(window(shown.caption));
    screen->close(window(shown.caption));
    ASSERT_NO_FATAL_FAILURE(gone(shown.caption, "the manager's close"));

    ASSERT_NO_FATAL_FAILURE(openFromToolbar(shown.button, shown.caption));
    if (!shown.takesKeys) {
        // The manager's activation leaves the keys where they were, so Alt+F4 would be the
        // table's own (which ends the client) and is not the window's to take.
        const unsigned long opened = window(shown.caption);
        screen->activate(opened);
        local.waitUntil([] { return false; }, std::chrono::milliseconds(500));
        EXPECT_NE(screen->keyboardWindow(), opened)
            << shown.caption.toStdString() << " took the keys";
        return;
    }
    altF4(window(shown.caption));
    ASSERT_NO_FATAL_FAILURE(gone(shown.caption, "Alt+F4"));

    ASSERT_NO_FATAL_FAILURE(openFromToolbar(shown.button, shown.caption));
}

INSTANTIATE_TEST_SUITE_P(
    UnderAWindowManager, ToolbarWindowActive,
    ::testing::Values(ToolbarWindow{"ChatHistory", kToolbarChat, QStringLiteral("聊天"), true},
                      ToolbarWindow{"SoundSettings", kToolbarSettings, QStringLiteral("音效设置"),
                                    true},
                      ToolbarWindow{"ScoreSheet", kToolbarScores, QStringLiteral("战绩板"), false},
                      ToolbarWindow{"History", kToolbarHistory, QStringLiteral("英雄榜"), false}),
    [](const ::testing::TestParamInfo<ToolbarWindow>& info) {
        return std::string(info.param.name);
    });

// A tap on a drag area (press and release together, as a touchpad's tap or a test's click
// sends them) moves nothing: the pointer gliding away afterwards leaves the window where it was,
// and no move is left for the next click to end.
struct DragArea {
    const char* name;
    std::optional<QPoint> toolbarButton;  // where the window is opened from, if not the table
    QString caption;
    QPoint spot;  // in the window's own pixels
};

void PrintTo(const DragArea& area, std::ostream* out) {
    *out << area.name;
}

class ATapOnADragArea : public WindowManagerDesktop,
                        public ::testing::WithParamInterface<DragArea> {};

TEST_P(ATapOnADragArea, LeavesTheWindowWhereItIs) {
    const DragArea& area = GetParam();
    if (area.toolbarButton) {
        ASSERT_NO_FATAL_FAILURE(openFromToolbar(*area.toolbarButton, area.caption));
    }
    const unsigned long target = window(area.caption);
    ASSERT_NE(target, 0u);
    local.waitUntil([] { return false; }, std::chrono::milliseconds(500));
    const auto before = screen->placeOf(target);
    const auto origin = screen->origin(target);
    ASSERT_TRUE(before && origin);
    const QPoint tap = *origin + area.spot;
    screen->click(tap);
    for (int step = 1; step <= 10; ++step) {
        screen->hover(tap + QPoint(15 * step, 10 * step));
        local.waitUntil([] { return false; }, std::chrono::milliseconds(50));
    }
    local.waitUntil([] { return false; }, std::chrono::milliseconds(500));
    const auto after = screen->placeOf(target);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->topLeft(), before->topLeft())
        << "the window followed the pointer after a tap, from " << before->x() << "," << before->y()
        << " to " << after->x() << "," << after->y();
}

INSTANTIATE_TEST_SUITE_P(
    UnderAWindowManager, ATapOnADragArea,
    ::testing::Values(DragArea{"TheTablesCaptionBar", std::nullopt, kTableCaption, QPoint(400, 8)},
                      DragArea{"TheScoreSheet", kToolbarScores, QStringLiteral("战绩板"),
                               QPoint(300, 12)}),
    [](const ::testing::TestParamInfo<DragArea>& info) { return std::string(info.param.name); });

// Holds the window manager still the moment it has put a window into a frame of its own: a
// thread of the test's own waits for the ReparentNotify on a connection of its own, and stops
// the manager before it has marked the window (WM_STATE) or listed it, which takes it a few
// milliseconds more. The first window framed is the one the manager is held at.
class ManagerHeldAtFraming {
  public:
    ManagerHeldAtFraming(const std::string& display, support::DesktopWindowManager& manager)
        : display_(XOpenDisplay(display.c_str())) {
        if (!display_) return;
        XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
        XSync(display_, False);
        watcher_ = std::thread([this, &manager] { watch(manager); });
    }
    ~ManagerHeldAtFraming() {
        quit_ = true;
        if (watcher_.joinable()) watcher_.join();
        if (display_) XCloseDisplay(display_);
    }
    ManagerHeldAtFraming(const ManagerHeldAtFraming&) = delete;
    ManagerHeldAtFraming& operator=(const ManagerHeldAtFraming&) = delete;

    bool watching() const { return display_ != nullptr; }
    // The window framed, once the manager is held; 0 until then.
    unsigned long framed() const { return framed_; }

  private:
    void watch(support::DesktopWindowManager& manager) {
        const ::Window root = DefaultRootWindow(display_);
        while (!quit_) {
            while (XPending(display_) > 0) {
                XEvent event;
                XNextEvent(display_, &event);
                if (event.type == ReparentNotify && event.xreparent.parent != root) {
                    manager.hold();
                    framed_ = event.xreparent.window;
                    return;
                }
            }
            pollfd connection{ConnectionNumber(display_), POLLIN, 0};
            ::poll(&connection, 1, 50);
        }
    }

    Display* display_ = nullptr;
    std::atomic<bool> quit_{false};
    std::atomic<unsigned long> framed_{0};
    std::thread watcher_;
};

struct StoppedManager {
    const char* name;
    support::DesktopWindowManager::Kind kind;
};

void PrintTo(const StoppedManager& manager, std::ostream* out) {
    *out << manager.name;
}

// The hall's window put into the manager's frame, and the manager stopped right there, as a
// desktop starting on a loaded machine leaves it for a while: the client started then finds the
// hall all the same, restores and minimises it as it starts, logs in and tells the hall so
// twice (connected, then logged in). The lookup that missed such a window ended the client
// quietly or lost the hall's messages.
class HallFramedByAStoppedManager : public PersonAtScreenTest,
                                    public ::testing::WithParamInterface<StoppedManager> {
  protected:
    WindowManagerKind windowManagerKind() const override { return GetParam().kind; }

    void TearDown() override {
        held.reset();
        if (windowManager) windowManager->release();
        local.stopWithOwnClient(client, HasFailure());
        PersonAtScreenTest::TearDown();
    }

    bool clientRuns() const { return ProcessRuns(clientPid); }
    int hallSaid(const char* line) const { return int(local.hall.output.count(line)); }

    LocalTable local;
    std::unique_ptr<ManagerHeldAtFraming> held;
    QProcess client;
    qint64 clientPid = 0;
};

TEST_P(HallFramedByAStoppedManager, TheClientFindsTheHallAndTellsItEverything) {
    PrepareProgramFolder(folder());
    std::string problem;
    ASSERT_TRUE(local.startServer({.turnSeconds = kTurnSeconds}, problem)) << problem;
    const QProcessEnvironment environment = ProgramEnvironment(xvfb->display(), folder());
    // The case needs the manager held before it marked or listed the hall's window. A watcher
    // that came late (a loaded machine) held it after that, which is the ordinary case: the
    // hall is then started again under a manager let go.
    constexpr int kTries = 5;
    bool caughtInTime = false;
    for (int attempt = 0; attempt < kTries && !caughtInTime; ++attempt) {
        if (attempt > 0) {
            local.hall.process.kill();
            local.hall.process.waitForFinished(5000);
            held.reset();
            windowManager->release();
        }
        held = std::make_unique<ManagerHeldAtFraming>(xvfb->display(), *windowManager);
        ASSERT_TRUE(held->watching());
        StartStandInHall(local.hall.process, ProgramIn(folder()), environment, local.port,
                         /*startClient=*/false);
        ASSERT_TRUE(local.hall.process.waitForStarted(5000))
            << local.hall.process.errorString().toStdString();
        ASSERT_TRUE(local.waitUntil([&] { return held->framed() != 0; }))
            << "the manager did not frame the hall's window";
        caughtInTime = !screen->takenInByWindowManager(held->framed());
    }
    ASSERT_TRUE(caughtInTime) << "in " << kTries
                              << " tries the manager had marked or listed the hall's window "
                                 "before it was held";

    // Started as the hall starts it: the whole line as one argument, in the program's folder.
    client.setProcessEnvironment(environment);
    client.setProcessChannelMode(QProcess::MergedChannels);
    client.setWorkingDirectory(QString::fromStdString(ProgramIn(folder()).parent_path().string()));
    client.start(QString::fromStdString(ProgramIn(folder()).string()),
                 {StandInHallCommandLine(local.port)});
    ASSERT_TRUE(client.waitForStarted(5000)) << client.errorString().toStdString();
    clientPid = client.processId();

    EXPECT_TRUE(local.waitUntil([&] {
        return (hallSaid("system command: restore") > 0 &&
                hallSaid("system command: minimise") > 0) ||
               !clientRuns();
    }) && clientRuns())
        << "the client did not find the hall to restore and minimise it"
        << (clientRuns() ? "" : " (it ended)");
    EXPECT_TRUE(local.waitUntil([&] { return local.log.has("seated ") || !clientRuns(); }) &&
                local.log.has("seated "))
        << "the client did not log in while the manager stood still";
    windowManager->release();
    const auto closes = [&] { return hallSaid("received HallMsgClose"); };
    EXPECT_TRUE(local.waitUntil([&] { return closes() >= 2 || !clientRuns(); }) && closes() >= 2)
        << "the hall heard HallMsgClose " << closes() << " times, not twice";
    // The window held in its frame was the hall's.
    const qint64 hallPid = local.hall.process.processId();
    EXPECT_TRUE(local.waitUntil([&] {
        const auto windows = screen->windowsOf(hallPid);
        return std::any_of(windows.begin(), windows.end(),
                           [&](const XScreen::ProgramWindow& w) { return w.id == held->framed(); });
    })) << "the window framed first was not the hall's";
    EXPECT_TRUE(clientRuns());
}

INSTANTIATE_TEST_SUITE_P(
    WhileTakingTheHallIn, HallFramedByAStoppedManager,
    ::testing::Values(StoppedManager{"Openbox", support::DesktopWindowManager::Kind::Openbox},
                      StoppedManager{"Mutter", support::DesktopWindowManager::Kind::Mutter}),
    [](const ::testing::TestParamInfo<StoppedManager>& info) {
        return std::string(info.param.name);
    });

}  // namespace
}  // namespace app_test

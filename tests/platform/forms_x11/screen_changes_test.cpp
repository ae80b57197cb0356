// The follower of the monitors and panels runs as every other handler does, by the scheduler:
// the end of the program it raises reaches the outermost caller (the test, here) instead of
// going through the toolkit's event loop; and it runs once a burst of changes has settled.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QWindow>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/runtime/failure.h"
#include "platform/runtime/primary_monitor_area.h"
#include "platform/runtime/scheduler.h"
#include "support/xvfb_server.h"

namespace forms_x11_test {
namespace {

class ScreenChangesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!support::XvfbServer::findExecutable()) GTEST_SKIP() << "Xvfb is not installed";
        xvfb = std::make_unique<support::XvfbServer>();
        ASSERT_TRUE(xvfb->running()) << xvfb->problem();
        display = xvfb->display();
        argv = {const_cast<char*>("test"),
                const_cast<char*>("-platform"),
                const_cast<char*>("xcb"),
                const_cast<char*>("-display"),
                display.data(),
                nullptr};
        application = std::make_unique<QGuiApplication>(argc, argv.data());
        raw = xcb_connect(display.c_str(), nullptr);
        root = xcb_setup_roots_iterator(xcb_get_setup(raw)).data->root;
    }

    void TearDown() override {
        if (raw) xcb_disconnect(raw);
        application.reset();
    }

    // Another program (a panel, the window manager) names the desktop's work area anew.
    void nameWorkArea(std::uint32_t height) {
        const std::array<std::uint32_t, 4> area{0, 0, 1024, height};
        setRootProperty("_NET_WORKAREA", XCB_ATOM_CARDINAL, area);
    }

    // The window manager lists `windows` as the windows it manages.
    void listWindows(const std::vector<xcb_window_t>& windows) {
        setRootProperty("_NET_CLIENT_LIST", XCB_ATOM_WINDOW, windows);
    }

    // Sets a property of 32-bit items on the root, and waits until the server has it.
    void setRootProperty(const std::string& name, xcb_atom_t type,
                         std::span<const std::uint32_t> items) {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
            xcb_intern_atom_reply(
                raw, xcb_intern_atom(raw, 0, std::uint16_t(name.size()), name.c_str()), nullptr),
            &std::free);
        ASSERT_TRUE(atom);
        xcb_change_property(raw, XCB_PROP_MODE_REPLACE, root, atom->atom, type, 32,
                            std::uint32_t(items.size()), items.data());
        std::free(xcb_get_input_focus_reply(raw, xcb_get_input_focus(raw), nullptr));
    }

    // What the server told the toolkit comes in.
    static void settle(int ms = 300) {
        QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    std::unique_ptr<support::XvfbServer> xvfb;
    std::string display;
    int argc = 5;
    std::array<char*, 6> argv{};
    std::unique_ptr<QGuiApplication> application;
    xcb_connection_t* raw = nullptr;
    xcb_window_t root = 0;
    platform::Scheduler scheduler{platform::Scheduler::Mode::Virtual};
};

TEST_F(ScreenChangesTest, TheFollowerRunsOnceSettledAndItsEndReachesTheOutermostCaller) {
    int runs = 0;
    platform::ScreenChanges changes(scheduler, [&] {
        ++runs;
        platform::endProgram();
    });
    nameWorkArea(740);
    settle();
    EXPECT_EQ(runs, 0) << "the follower ran before the scheduler's time came";
    scheduler.advance(200);
    EXPECT_EQ(runs, 0) << "the follower ran before the change settled";
    // A second change within the settling time starts it again.
    nameWorkArea(720);
    settle();
    scheduler.advance(200);
    EXPECT_EQ(runs, 0) << "the follower ran while a later change was still settling";
    EXPECT_THROW(scheduler.advance(200), platform::ProgramEnd);
    EXPECT_EQ(runs, 1);
}

// The program's own windows come and go at every line said (a bubble) and are no panel: only
// another program's window listed or gone has the layout looked at again.
TEST_F(ScreenChangesTest, FollowsAnotherProgramsWindowsListedNotTheProgramsOwn) {
    int runs = 0;
    platform::ScreenChanges changes(scheduler, [&] { ++runs; });
    QWindow own;
    own.create();
    listWindows({xcb_window_t(own.winId())});
    settle();
    scheduler.advance(1000);
    EXPECT_EQ(runs, 0) << "the program's own window listed was taken for a panel's";

    const xcb_window_t other = xcb_generate_id(raw);
    xcb_create_window(raw, XCB_COPY_FROM_PARENT, other, root, 0, 0, 10, 10, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    listWindows({xcb_window_t(own.winId()), other});
    settle();
    scheduler.advance(1000);
    EXPECT_EQ(runs, 1) << "another program's window listed was not followed";

    listWindows({other});
    settle();
    scheduler.advance(1000);
    EXPECT_EQ(runs, 1) << "the program's own window gone was taken for a panel's";
}

// A monitor defined anew under the name it had, at another size (xrandr's monitors, as a laptop's
// screen set to another mode): the layout follows it, though the toolkit keeps the old size.
TEST_F(ScreenChangesTest, FollowsAMonitorDefinedAnewUnderItsOldName) {
    if (QStandardPaths::findExecutable("xrandr").isEmpty()) GTEST_SKIP() << "xrandr is missing";
    const auto xrandr = [&](const QStringList& arguments) {
        return QProcess::execute(
            "xrandr", QStringList{"-display", QString::fromStdString(display)} + arguments);
    };
    ASSERT_EQ(xrandr({"--setmonitor", "*LAPTOP", "1024/271x768/203+0+0", "screen"}), 0);
    settle();
    ASSERT_EQ(platform::primaryMonitorArea()->place, QRect(0, 0, 1024, 768));

    int runs = 0;
    platform::ScreenChanges changes(scheduler, [&] { ++runs; });
    ASSERT_EQ(xrandr({"--delmonitor", "LAPTOP", "--setmonitor", "*LAPTOP", "800/211x600/158+224+0",
                      "screen"}),
              0);
    settle();
    scheduler.advance(1000);
    EXPECT_EQ(runs, 1) << "the monitor defined anew was not followed";
    const auto area = platform::primaryMonitorArea();
    ASSERT_TRUE(area);
    EXPECT_EQ(area->place, QRect(224, 0, 800, 600));
    EXPECT_EQ(area->workArea, QRect(224, 0, 800, 600));
}

}  // namespace
}  // namespace forms_x11_test

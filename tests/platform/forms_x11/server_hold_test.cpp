// While the toolkit's connection holds the X server, the server answers no other connection and
// opens none: the desktop's stacking and the desktop's own questions, asked or started then,
// must wait for nothing on a connection of their own, or the program waits for itself for good.
// Holds nest, the server being held until the outermost lets it go, and none is taken where Qt
// is told to take none (QT_XCB_NO_GRAB_SERVER).
#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <QDeadlineTimer>
#include <QRect>
#include <QRegion>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

#include "plain_window.h"
#include "platform/desktop/x11_desktop.h"
#include "platform/forms/color.h"
#include "platform/forms/form_view.h"
#include "platform/window_manager/screen_stack.h"
#include "platform/xcb/toolkit_connection.h"
#include "support/forms_on_x_screen.h"
#include "support/scoped_environment.h"
#include "x_screen_fixture.h"

namespace forms_x11_test {
namespace {

using support::FormsOnXScreen;

// Lets the server go should the test's holds outlast a generous limit: whatever waits for an
// answer on another connection then gets it, late, and the test fails instead of hanging.
class HoldLimit {
  public:
    HoldLimit() : connection_(platform::xcb::toolkitXConnection()) {
        watching_ = std::thread([this] {
            std::unique_lock lock(mutex_);
            if (!ended_.wait_for(lock, std::chrono::seconds(20), [this] { return done_; })) {
                fired_ = true;
                // xcb serves any thread.
                xcb_ungrab_server(connection_);
                xcb_flush(connection_);
            }
        });
    }
    ~HoldLimit() {
        {
            const std::lock_guard lock(mutex_);
            done_ = true;
        }
        ended_.notify_one();
        watching_.join();
    }
    HoldLimit(const HoldLimit&) = delete;
    HoldLimit& operator=(const HoldLimit&) = delete;

    bool reached() {
        const std::lock_guard lock(mutex_);
        return fired_;
    }

  private:
    xcb_connection_t* connection_;
    std::mutex mutex_;
    std::condition_variable ended_;
    bool done_ = false;
    bool fired_ = false;
    std::thread watching_;
};

// A question another program puts to the server on its own connection.
class OthersQuestion {
  public:
    explicit OthersQuestion(xcb_connection_t* other)
        : other_(other), cookie_(xcb_get_input_focus(other)) {
        xcb_flush(other);
    }
    ~OthersQuestion() {
        if (!answered_) std::free(xcb_get_input_focus_reply(other_, cookie_, nullptr));
    }
    OthersQuestion(const OthersQuestion&) = delete;
    OthersQuestion& operator=(const OthersQuestion&) = delete;

    // Whether the server answered it while the toolkit's connection asked `rounds` questions
    // of its own: a server that holds for nobody takes the other's question between them.
    bool answeredWithin(int rounds) {
        xcb_connection_t* toolkit = platform::xcb::toolkitXConnection();
        for (int round = 0; round < rounds && !answered(); ++round) {
            std::free(xcb_get_input_focus_reply(toolkit, xcb_get_input_focus(toolkit), nullptr));
        }
        return answered();
    }

    // Whether it is answered within a generous limit, once nothing should keep it waiting.
    bool answeredSoon() {
        QDeadlineTimer deadline(5000);
        while (!answered() && !deadline.hasExpired()) answeredWithin(1);
        return answered();
    }

  private:
    bool answered() {
        if (answered_) return true;
        void* reply = nullptr;
        xcb_generic_error_t* error = nullptr;
        answered_ = xcb_poll_for_reply(other_, cookie_.sequence, &reply, &error) != 0;
        std::free(reply);
        std::free(error);
        return answered_;
    }

    xcb_connection_t* other_;
    xcb_get_input_focus_cookie_t cookie_;
    bool answered_ = false;
};

class ServerHeld : public OnAnXScreen<> {
  protected:
    void SetUp() override {
        OnAnXScreen::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        window = &screen->forms().create<PlainWindow>(QRect(100, 100, 160, 120), forms::kWhite);
        forms::attachView(*window);
        window->show();
        id = FormsOnXScreen::windowOf(*window);
        ASSERT_TRUE(FormsOnXScreen::waitUntil([&] { return screen->viewable(id); }));
        ours = {FormsOnXScreen::viewOf(*window)};
    }

    bool shows(const std::vector<window_manager::StackedWindow>& stack) const {
        return std::any_of(
            stack.begin(), stack.end(),
            [](const window_manager::StackedWindow& shown) { return shown.view == 0; });
    }

    PlainWindow* window = nullptr;
    xcb_window_t id = XCB_WINDOW_NONE;
    std::vector<const QWidget*> ours;
};

TEST_F(ServerHeld, TheStackingIsAskedOnTheToolkitsConnectionAndFollowedOnceLetGo) {
    window_manager::ScreenStack stack(screen->root(), [](const QRegion&, std::size_t) {});
    HoldLimit limit;
    {
        const platform::xcb::ToolkitServerHold hold;
        stack.follow(true);
        EXPECT_FALSE(stack.following()) << "a connection opened while the server was held";
        EXPECT_TRUE(shows(stack.stackOf(ours)));
    }
    stack.follow(true);
    ASSERT_TRUE(stack.following());
    EXPECT_TRUE(shows(stack.stackOf(ours)));
    {
        const platform::xcb::ToolkitServerHold hold;
        EXPECT_TRUE(shows(stack.stackOf(ours)));
    }
    // Let go, the listing is the watch's own again.
    EXPECT_TRUE(shows(stack.stackOf(ours)));
    EXPECT_FALSE(limit.reached()) << "waited on a connection the held server does not answer";
}

// Listed on the toolkit's connection while it held the server, the stacking stays followed:
// a window mapped over ours afterwards is heard of.
TEST_F(ServerHeld, AListingTakenWhileHeldLeavesTheStackingFollowed) {
    QRegion heard;
    window_manager::ScreenStack stack(screen->root(),
                                      [&](const QRegion& area, std::size_t) { heard |= area; });
    stack.follow(true);
    ASSERT_TRUE(stack.following());
    ASSERT_TRUE(shows(stack.stackOf(ours)));
    HoldLimit limit;
    {
        const platform::xcb::ToolkitServerHold hold;
        EXPECT_TRUE(shows(stack.stackOf(ours)));
    }
    EXPECT_FALSE(limit.reached()) << "waited on a connection the held server does not answer";
    heard = QRegion();
    const QRect over(120, 120, 40, 40);
    xcb_map_window(screen->raw(), screen->otherWindow(over, 0x0000FF));
    screen->sync();
    EXPECT_TRUE(FormsOnXScreen::waitUntil([&] { return heard.intersects(over); }))
        << "a window mapped over ours after the listing went unheard";
}

TEST_F(ServerHeld, AnInnerHoldLeavesTheServerHeldUntilTheOuterLetsGo) {
    HoldLimit limit;
    std::unique_ptr<OthersQuestion> question;
    {
        const platform::xcb::ToolkitServerHold outer;
        { const platform::xcb::ToolkitServerHold inner; }
        ASSERT_TRUE(platform::xcb::ToolkitServerHold::held());
        // The grab went out on the toolkit's connection and the question goes on another: a
        // round trip first, or a loaded server may read the question before the grab.
        xcb_connection_t* toolkit = platform::xcb::toolkitXConnection();
        std::free(xcb_get_input_focus_reply(toolkit, xcb_get_input_focus(toolkit), nullptr));
        question = std::make_unique<OthersQuestion>(screen->raw());
        EXPECT_FALSE(question->answeredWithin(20))
            << "another connection was answered within the outer hold";
    }
    EXPECT_FALSE(platform::xcb::ToolkitServerHold::held());
    EXPECT_TRUE(question->answeredSoon()) << "the outer hold did not let the server go";
    EXPECT_FALSE(limit.reached());
}

TEST_F(ServerHeld, NoHoldIsTakenWhereQtIsToldToGrabNothing) {
    support::ScopedEnvironment environment;
    environment.set("QT_XCB_NO_GRAB_SERVER", "1");
    HoldLimit limit;
    {
        const platform::xcb::ToolkitServerHold hold;
        EXPECT_FALSE(platform::xcb::ToolkitServerHold::held());
        OthersQuestion question(screen->raw());
        EXPECT_TRUE(question.answeredSoon()) << "the server was held";
    }
    EXPECT_FALSE(limit.reached()) << "the server was held";
}

TEST_F(ServerHeld, TheDesktopAsksOnTheToolkitsConnection) {
    auto desktop = platform::X11Desktop::open(screen->forms().scheduler(), screen->display());
    ASSERT_TRUE(desktop);
    HoldLimit limit;
    {
        const platform::xcb::ToolkitServerHold hold;
        EXPECT_TRUE(desktop->windowExists(platform::WindowHandle{id}));
    }
    EXPECT_FALSE(limit.reached()) << "the desktop waited on its own connection";
}

}  // namespace
}  // namespace forms_x11_test

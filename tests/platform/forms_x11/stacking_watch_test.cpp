// The desktop's stacking is followed on a connection of its own: one that could not be opened,
// or that the server closed, is opened again at a later use, rather than the stacking being
// asked of the server at every use for the rest of the run, but at most once a second, as every
// see-through repaint uses it; losing it tells that whatever changed meanwhile is unknown, and an
// X error on it tells nothing.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <xcb/xcb.h>

#include <QRect>
#include <QRegion>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <vector>

#include "plain_window.h"
#include "platform/forms/color.h"
#include "platform/forms/form_view.h"
#include "platform/window_manager/screen_stack.h"
#include "support/forms_on_x_screen.h"
#include "x_screen_fixture.h"

namespace forms_x11_test {
namespace {

using support::FormsOnXScreen;

class StackingWatch : public OnAnXScreen<> {
  protected:
    void SetUp() override {
        OnAnXScreen::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        auto& window =
            screen->forms().create<PlainWindow>(QRect(100, 100, 160, 120), forms::kWhite);
        forms::attachView(window);
        window.show();
        ASSERT_TRUE(FormsOnXScreen::waitUntil(
            [&] { return screen->viewable(FormsOnXScreen::windowOf(window)); }));
        ours = {FormsOnXScreen::viewOf(window)};
    }

    // The watch's connections as it opens them, the first `failing` of them refused.
    window_manager::ScreenStack::Connect connections(int failing) {
        return [this, failing]() mutable {
            xcb_connection_t* connection =
                xcb_connect(failing-- > 0 ? ":65000" : screen->display().c_str(), nullptr);
            opened.push_back(connection);
            return connection;
        };
    }

    // Whether the stacking, asked twice, is kept from the events: the second time asks nothing.
    bool keptFromEvents(window_manager::ScreenStack& stack) {
        stack.stackOf(ours);
        const auto before = stack.answersWaited();
        stack.stackOf(ours);
        return stack.answersWaited() == before;
    }

    // Uses the watch as a see-through repaint does until it follows the screen again.
    bool followsAgain(window_manager::ScreenStack& stack) {
        return FormsOnXScreen::waitUntil([&] {
            stack.follow(true);
            return stack.following();
        });
    }

    std::vector<const QWidget*> ours;
    std::vector<xcb_connection_t*> opened;
};

TEST_F(StackingWatch, AConnectionThatFailedToOpenIsOpenedAgain) {
    window_manager::ScreenStack stack(screen->root(), {}, connections(1));
    stack.follow(true);
    ASSERT_FALSE(stack.following());
    EXPECT_TRUE(followsAgain(stack)) << "no connection opened again after " << opened.size();
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_TRUE(keptFromEvents(stack));
}

// Where no connection can be had (the server's client limit, an authority file rotated away),
// the watch tries again at most once a second, however often the see-through windows use it.
TEST_F(StackingWatch, AConnectionThatCannotBeHadIsTriedAtMostOnceASecond) {
    window_manager::ScreenStack stack(screen->root(), {}, connections(1000));
    const auto start = std::chrono::steady_clock::now();
    for (int use = 0; use < 200; ++use) {
        stack.follow(true);
        stack.stackOf(ours);
    }
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start)
            .count();
    EXPECT_FALSE(stack.following());
    EXPECT_LE(opened.size(), std::size_t(1 + seconds))
        << "connections tried in " << seconds << " s of 200 uses";
    EXPECT_GE(opened.size(), 1u);
}

// An X error on the watch's connection (a request without an answer that failed) is no change
// of the screen: while the stacking is unknown, every change has the see-through windows draw
// again, and an error must not.
TEST_F(StackingWatch, AnErrorOnItsConnectionChangesNothing) {
    // A window of its own as the screen's root: nothing but the test changes what it holds.
    const xcb_window_t root = screen->otherWindow(QRect(0, 0, 50, 50), 0);
    int told = 0;
    window_manager::ScreenStack stack(
        root, [&](const QRegion&, std::size_t) { ++told; }, connections(0));
    stack.follow(true);
    ASSERT_TRUE(stack.following());
    ASSERT_EQ(opened.size(), 1u);
    xcb_connection_t* watch = opened.front();
    // A window that was never made: the server answers with an error, among the events.
    xcb_map_window(watch, xcb_generate_id(watch));
    std::free(xcb_get_input_focus_reply(watch, xcb_get_input_focus(watch), nullptr));
    // Then a change the stacking, unknown, must tell of: read with the error before it.
    const xcb_window_t child = xcb_generate_id(screen->raw());
    xcb_create_window(screen->raw(), XCB_COPY_FROM_PARENT, child, root, 0, 0, 10, 10, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    screen->sync();
    ASSERT_TRUE(FormsOnXScreen::waitUntil([&] { return told > 0; })) << "the change went unheard";
    EXPECT_EQ(told, 1) << "the error was taken for a change";
}

TEST_F(StackingWatch, AConnectionTheServerClosedIsOpenedAgain) {
    QRegion heard;
    window_manager::ScreenStack stack(
        screen->root(), [&](const QRegion& area, std::size_t) { heard |= area; }, connections(0));
    stack.follow(true);
    ASSERT_TRUE(stack.following());
    ASSERT_TRUE(keptFromEvents(stack));
    ASSERT_EQ(opened.size(), 1u);
    // As the server ends a connection: what is written is not read, and reading finds the end.
    ::shutdown(xcb_get_file_descriptor(opened.front()), SHUT_RDWR);
    EXPECT_TRUE(FormsOnXScreen::waitUntil([&] { return !stack.following(); }))
        << "the closed connection went unnoticed";
    EXPECT_TRUE((QRegion(0, 0, 4096, 4096) - heard).isEmpty())
        << "what changed while the connection was lost was taken as known";
    EXPECT_TRUE(followsAgain(stack)) << "no connection opened again";
    EXPECT_TRUE(keptFromEvents(stack));
}

}  // namespace
}  // namespace forms_x11_test

// The desktop's stacking is followed on a connection of its own: one that could not be opened,
// or that the server closed, is opened again at the next use, rather than the stacking being
// asked of the server at every use for the rest of the run; and losing it tells that whatever
// changed meanwhile is unknown.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <xcb/xcb.h>

#include <QRect>
#include <QRegion>
#include <cstddef>
#include <functional>
#include <vector>

#include "plain_window.h"
#include "platform/forms/color.h"
#include "platform/forms/form_view.h"
#include "platform/forms/screen_stack.h"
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
    forms::ScreenStack::Connect connections(int failing) {
        return [this, failing]() mutable {
            xcb_connection_t* connection =
                xcb_connect(failing-- > 0 ? ":65000" : screen->display().c_str(), nullptr);
            opened.push_back(connection);
            return connection;
        };
    }

    // Whether the stacking, asked twice, is kept from the events: the second time asks nothing.
    bool keptFromEvents(forms::ScreenStack& stack) {
        stack.stackOf(ours);
        const auto before = stack.answersWaited();
        stack.stackOf(ours);
        return stack.answersWaited() == before;
    }

    std::vector<const QWidget*> ours;
    std::vector<xcb_connection_t*> opened;
};

TEST_F(StackingWatch, AConnectionThatFailedToOpenIsOpenedAgain) {
    forms::ScreenStack stack(screen->root(), {}, connections(1));
    stack.follow(true);
    ASSERT_FALSE(stack.following());
    stack.follow(true);
    EXPECT_TRUE(stack.following()) << "no connection opened again after " << opened.size();
    EXPECT_TRUE(keptFromEvents(stack));
}

TEST_F(StackingWatch, AConnectionTheServerClosedIsOpenedAgain) {
    QRegion heard;
    forms::ScreenStack stack(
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
    stack.follow(true);
    EXPECT_TRUE(stack.following()) << "no connection opened again";
    EXPECT_TRUE(keptFromEvents(stack));
}

}  // namespace
}  // namespace forms_x11_test

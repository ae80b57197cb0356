// While the toolkit's connection holds the X server, the server answers no other connection and
// opens none: the desktop's stacking, asked or started then, must wait for nothing on a
// connection of its own, or the program waits for itself for good.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QRect>
#include <QRegion>
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <memory>

#include "plain_window.h"
#include "platform/forms/color.h"
#include "platform/forms/form_view.h"
#include "platform/forms/screen_stack.h"
#include "platform/forms/x11_connection.h"
#include "support/forms_on_x_screen.h"
#include "x_screen_fixture.h"

namespace forms_x11_test {
namespace {

using support::FormsOnXScreen;

class ServerHeld : public OnAnXScreen<> {};

bool shows(const std::vector<forms::StackedWindow>& stack) {
    return std::any_of(stack.begin(), stack.end(),
                       [](const forms::StackedWindow& window) { return window.view == 0; });
}

TEST_F(ServerHeld, TheStackingIsAskedOnTheToolkitsConnectionAndFollowedOnceLetGo) {
    auto& window = screen->forms().create<PlainWindow>(QRect(100, 100, 160, 120), forms::kWhite);
    forms::attachView(window);
    window.show();
    const xcb_window_t id = FormsOnXScreen::windowOf(window);
    ASSERT_TRUE(FormsOnXScreen::waitUntil([&] { return screen->viewable(id); }));
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(screen->raw(), xcb_query_tree(screen->raw(), id), nullptr),
        &std::free);
    ASSERT_TRUE(tree);

    forms::ScreenStack stack(tree->root, [](const QRegion&, std::size_t) {});
    const std::vector<const QWidget*> ours{FormsOnXScreen::viewOf(window)};
    {
        const forms::ToolkitServerHold hold;
        stack.follow(true);
        EXPECT_FALSE(stack.following()) << "a connection opened while the server was held";
        EXPECT_TRUE(shows(stack.stackOf(ours)));
    }
    stack.follow(true);
    ASSERT_TRUE(stack.following());
    EXPECT_TRUE(shows(stack.stackOf(ours)));
    {
        const forms::ToolkitServerHold hold;
        EXPECT_TRUE(shows(stack.stackOf(ours)));
    }
    // Let go, the listing is the watch's own again.
    EXPECT_TRUE(shows(stack.stackOf(ours)));
}

}  // namespace
}  // namespace forms_x11_test

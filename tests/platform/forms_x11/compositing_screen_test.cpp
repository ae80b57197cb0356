// The compositing manager watched is that of the screen Qt's own connection opened (here by a
// -display argument naming the second screen), not the one DISPLAY names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/window_manager/compositing.h"
#include "support/forms_on_x_screen.h"

namespace forms_x11_test {
namespace {

TEST(CompositingScreen, AManagerOnQtsScreenIsSeen) {
    if (!support::XvfbServer::findExecutable()) GTEST_SKIP() << "Xvfb is not installed";
    support::FormsOnXScreen screen;
    ASSERT_TRUE(screen.ready()) << screen.problem();
    int changes = 0;
    window_manager::CompositingWatch watch([&] { ++changes; });
    ASSERT_FALSE(watch.active());

    // A compositing manager takes the screen's selection, as EWMH has it.
    const std::string name = "_NET_WM_CM_S1";
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(
            screen.raw(),
            xcb_intern_atom(screen.raw(), 0, std::uint16_t(name.size()), name.c_str()), nullptr),
        &std::free);
    ASSERT_NE(atom, nullptr);
    const xcb_window_t owner = screen.otherWindow(QRect(0, 0, 1, 1), 0);
    xcb_set_selection_owner(screen.raw(), owner, atom->atom, XCB_CURRENT_TIME);
    screen.sync();

    EXPECT_TRUE(support::FormsOnXScreen::waitUntil([&] { return watch.active(); }))
        << "the manager on Qt's screen went unseen";
    EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace forms_x11_test

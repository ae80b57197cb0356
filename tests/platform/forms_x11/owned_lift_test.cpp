// Under i3 the program keeps the windows the main window owns above it, and hears i3 restack
// their frames and the windows just beneath those. The program's own hidden windows lie among
// i3's frames on the root: what the lift asks to hear of such a window adds to the toolkit's
// selection there, which a window needs to hear its keys, clicks and paints once it shows.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QRect>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "plain_window.h"
#include "platform/forms/color.h"
#include "platform/runtime/scheduler.h"
#include "platform/window_manager/owned_stacking.h"
#include "platform/xcb/toolkit_connection.h"
#include "support/forms_on_x_screen.h"
#include "x_screen_fixture.h"

namespace forms_x11_test {
namespace {

using support::FormsOnXScreen;

class OwnedLift : public OnAnXScreen<> {
  protected:
    // A form's X window, made but never shown: a child of the root.
    xcb_window_t madeWindow(const QRect& place) {
        auto& window = screen->forms().create<PlainWindow>(place, forms::kWhite);
        forms::attachView(window);
        return FormsOnXScreen::windowOf(window);
    }

    // A frame of the stand-in manager's on the root, holding `window` as i3 holds a floating one.
    xcb_window_t framed(xcb_window_t window, const QRect& place) const {
        const xcb_window_t frame = screen->otherWindow(place, 0x000000);
        xcb_reparent_window(screen->raw(), window, frame, 0, 0);
        xcb_map_window(screen->raw(), frame);
        screen->sync();
        return frame;
    }

    // What the toolkit's own connection asks to hear of `window`.
    static std::uint32_t toolkitSelectionOf(xcb_window_t window) {
        xcb_connection_t* toolkit = platform::xcb::toolkitXConnection();
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> reply(
            xcb_get_window_attributes_reply(toolkit, xcb_get_window_attributes(toolkit, window),
                                            nullptr),
            &std::free);
        return reply ? reply->your_event_mask : 0;
    }
};

TEST_F(OwnedLift, LeavesTheToolkitsSelectionOfItsHiddenWindowBeneathAFrame) {
    screen->announceWindowManager("i3");
    const xcb_window_t table = madeWindow(QRect(0, 0, 400, 300));
    const xcb_window_t owned = madeWindow(QRect(50, 50, 160, 120));
    const xcb_window_t hidden = madeWindow(QRect(80, 80, 160, 120));
    framed(table, QRect(0, 0, 400, 300));
    const xcb_window_t ownedFrame = framed(owned, QRect(50, 50, 160, 120));
    const std::array<std::uint32_t, 2> justBeneath{ownedFrame, XCB_STACK_MODE_BELOW};
    xcb_configure_window(screen->raw(), hidden,
                         XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE,
                         justBeneath.data());
    screen->sync();
    FormsOnXScreen::settle();
    const std::uint32_t before = toolkitSelectionOf(hidden);
    ASSERT_NE(before & XCB_EVENT_MASK_KEY_PRESS, 0u) << "the toolkit hears no keys of its window";

    platform::Scheduler scheduler(platform::Scheduler::Mode::Virtual);
    window_manager::liftAboveOwner(scheduler, table, {owned}, 0);
    const std::uint32_t after = toolkitSelectionOf(hidden);
    window_manager::liftAboveOwner(scheduler, table, {}, 0);

    EXPECT_EQ(after & before, before) << "the toolkit's selection went: " << std::hex << after;
    EXPECT_NE(after & XCB_EVENT_MASK_STRUCTURE_NOTIFY, 0u);
}

}  // namespace
}  // namespace forms_x11_test

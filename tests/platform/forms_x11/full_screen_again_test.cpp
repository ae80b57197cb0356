// A full-screen window asks the window manager for its state again as it gets the keys back
// where the manager no longer holds it, also where the toolkit missed the manager's end and still
// takes the window for full-screen (i3 ends the state as it takes the table to the scratchpad
// and shows it again without it). Here the toolkit misses the end as it always does one that
// deletes the window's state list, and a stand-in manager takes note of what is asked. A
// minimised window laid out anew (to fill its monitor, or moved and resized) stays down till it
// is restored, and then takes its place and state: the toolkit shows a minimised window it moves
// or resizes, which the program then hears as the player's restore.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QRect>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "plain_window.h"
#include "platform/forms/color.h"
#include "platform/forms/units.h"
#include "support/fake_window_manager.h"
#include "support/forms_on_x_screen.h"
#include "x_screen_fixture.h"

namespace forms_x11_test {
namespace {

using support::FormsOnXScreen;

// EWMH's action that adds a state.
constexpr std::uint32_t kAdd = 1;

// Hears the requests for a window's states that programs send to the root, as a manager does.
class StateRequests {
  public:
    explicit StateRequests(const FormsOnXScreen& screen)
        : connection_(xcb_connect(screen.display().c_str(), nullptr)),
          state_(screen.atomNamed("_NET_WM_STATE")),
          fullScreen_(screen.atomNamed("_NET_WM_STATE_FULLSCREEN")) {
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, screen.root(), XCB_CW_EVENT_MASK, &mask);
        std::free(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }
    ~StateRequests() { xcb_disconnect(connection_); }
    StateRequests(const StateRequests&) = delete;
    StateRequests& operator=(const StateRequests&) = delete;

    bool fullScreenAskedFor(xcb_window_t window) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            if ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE) {
                const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
                const auto& data = message->data.data32;
                if (message->type == state_ && message->format == 32 && message->window == window &&
                    data[0] == kAdd && (data[1] == fullScreen_ || data[2] == fullScreen_)) {
                    asked_ = true;
                }
            }
            std::free(event);
        }
        return asked_;
    }

  private:
    xcb_connection_t* connection_;
    xcb_atom_t state_;
    xcb_atom_t fullScreen_;
    bool asked_ = false;
};

class FullScreenAgain : public OnAnXScreen<> {
  protected:
    void giveTheKeysTo(xcb_window_t window) const {
        xcb_set_input_focus(screen->raw(), XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
        screen->sync();
    }
};

TEST_F(FullScreenAgain, IsAskedWithTheKeysWhereTheManagerEndedItUnheard) {
    const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> root(
        xcb_get_geometry_reply(screen->raw(), xcb_get_geometry(screen->raw(), screen->root()),
                               nullptr),
        &std::free);
    ASSERT_TRUE(root);
    auto& window =
        screen->forms().create<PlainWindow>(QRect(0, 0, root->width, root->height), forms::kWhite);
    screen->forms().setMainForm(window);
    forms::attachView(window);
    window.show();
    const xcb_window_t id = FormsOnXScreen::windowOf(window);
    ASSERT_TRUE(FormsOnXScreen::waitUntil([&] { return screen->viewable(id); }));
    const xcb_window_t other = screen->otherWindow(QRect(10, 10, 50, 50), 0x00ff00);
    xcb_map_window(screen->raw(), other);
    giveTheKeysTo(other);
    FormsOnXScreen::settle();
    ASSERT_TRUE(FormsOnXScreen::viewOf(window)->windowState() & Qt::WindowFullScreen);

    StateRequests manager(*screen);
    xcb_delete_property(screen->raw(), id, screen->atomNamed("_NET_WM_STATE"));
    screen->sync();
    FormsOnXScreen::settle();
    ASSERT_TRUE(FormsOnXScreen::viewOf(window)->windowState() & Qt::WindowFullScreen)
        << "the toolkit heard the end; this test needs one it misses";
    giveTheKeysTo(id);

    EXPECT_TRUE(FormsOnXScreen::waitUntil([&] { return manager.fullScreenAskedFor(id); }))
        << "the window did not ask for the full-screen state again with the keys";
}

TEST_F(FullScreenAgain, IsAskedOnlyOnceAMinimisedWindowLaidOutToFillItsMonitorIsRestored) {
    support::FakeWindowManager manager(screen->display());
    ASSERT_TRUE(manager.running());
    const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> root(
        xcb_get_geometry_reply(screen->raw(), xcb_get_geometry(screen->raw(), screen->root()),
                               nullptr),
        &std::free);
    ASSERT_TRUE(root);
    auto& window = screen->forms().create<PlainWindow>(
        QRect(0, 0, root->width / 2, root->height / 2), forms::kWhite);
    screen->forms().setMainForm(window);
    forms::attachView(window);
    window.show();
    const xcb_window_t id = FormsOnXScreen::windowOf(window);
    ASSERT_TRUE(FormsOnXScreen::waitUntil([&] { return screen->viewable(id); }));
    window.setWindowState(forms::WindowState::Minimized);
    ASSERT_TRUE(FormsOnXScreen::waitUntil([&] { return manager.iconic(id); }));

    window.move(forms::pixelsToTwips(40), forms::pixelsToTwips(30),
                forms::pixelsToTwips(float(root->width / 3)),
                forms::pixelsToTwips(float(root->height / 3)));
    FormsOnXScreen::settle();
    EXPECT_TRUE(manager.iconic(id)) << "the minimised window shows once moved and resized";
    window.move(0, 0, forms::pixelsToTwips(float(root->width)),
                forms::pixelsToTwips(float(root->height)));
    FormsOnXScreen::settle();
    EXPECT_TRUE(manager.iconic(id))
        << "the minimised window shows once laid out to fill its monitor";
    EXPECT_EQ(window.windowState(), forms::WindowState::Minimized);

    window.setWindowState(forms::WindowState::Normal);
    EXPECT_TRUE(FormsOnXScreen::waitUntil([&] {
        return screen->viewable(id) && manager.hasState(id, "_NET_WM_STATE_FULLSCREEN") &&
               FormsOnXScreen::viewOf(window)->geometry() == QRect(0, 0, root->width, root->height);
    })) << "the restored window does not show full-screen over its monitor";
}

}  // namespace
}  // namespace forms_x11_test

// A window dragged by its body hands the move to the window manager while the button is held.
// A release that reaches the program all the same came before the manager began its move, which
// would then never see the release: the program cancels the move (EWMH's
// _NET_WM_MOVERESIZE_CANCEL). A stand-in manager here says it moves windows and never does, so
// every release reaches the program.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QRect>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "plain_window.h"
#include "platform/forms/color.h"
#include "platform/forms/form_view.h"
#include "platform/forms/input.h"
#include "support/forms_on_x_screen.h"
#include "x_screen_fixture.h"

// Xlib (within) last: its macros clash with other names.
#include "person_pointer.h"

namespace forms_x11_test {
namespace {

using support::FormsOnXScreen;

constexpr std::uint32_t kMove = 8;
constexpr std::uint32_t kCancel = 11;
constexpr std::uint32_t kFromAnApplication = 1;

class DraggedByItsBody : public PlainWindow {
  public:
    using PlainWindow::PlainWindow;
    int presses = 0;

  protected:
    void Form_MouseDown(int button, int, float, float) override {
        ++presses;
        if (button == forms::kLeftButton) beginMoveByMouse();
    }
};

// A window manager that says it moves windows for the programs (_NET_SUPPORTED names
// _NET_WM_MOVERESIZE) and only takes note of what they ask.
class ListeningManager {
  public:
    ListeningManager(const std::string& display, xcb_window_t root)
        : connection_(xcb_connect(display.c_str(), nullptr)) {
        moveResize_ = atom("_NET_WM_MOVERESIZE");
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root, XCB_CW_EVENT_MASK, &mask);
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, root, atom("_NET_SUPPORTED"),
                            XCB_ATOM_ATOM, 32, 1, &moveResize_);
        std::free(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }
    ~ListeningManager() { xcb_disconnect(connection_); }
    ListeningManager(const ListeningManager&) = delete;
    ListeningManager& operator=(const ListeningManager&) = delete;

    // Whether `window` has asked for a move or resize in `direction` from an application.
    bool asked(xcb_window_t window, std::uint32_t direction) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            if ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE) {
                const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
                if (message->type == moveResize_ && message->format == 32) {
                    requests_.push_back(
                        {message->window, message->data.data32[2], message->data.data32[4]});
                }
            }
            std::free(event);
        }
        for (const Request& request : requests_) {
            if (request.window == window && request.direction == direction &&
                (direction != kCancel || request.source == kFromAnApplication)) {
                return true;
            }
        }
        return false;
    }

  private:
    struct Request {
        xcb_window_t window;
        std::uint32_t direction;
        std::uint32_t source;
    };

    xcb_atom_t atom(const char* name) {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(
                connection_,
                xcb_intern_atom(connection_, 0, std::uint16_t(std::strlen(name)), name), nullptr),
            &std::free);
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    xcb_connection_t* connection_;
    xcb_atom_t moveResize_ = XCB_ATOM_NONE;
    std::vector<Request> requests_;
};

class MoveByBody : public OnAnXScreen<> {};

TEST_F(MoveByBody, AReleaseTheProgramGetsCancelsTheManagersMove) {
    auto& window =
        screen->forms().create<DraggedByItsBody>(QRect(100, 100, 160, 120), forms::kWhite);
    forms::attachView(window);
    window.show();
    const xcb_window_t id = FormsOnXScreen::windowOf(window);
    ASSERT_TRUE(FormsOnXScreen::waitUntil([&] { return screen->viewable(id); }));
    ListeningManager manager(screen->display(), screen->root());
    PersonPointer button(screen->display());
    ASSERT_TRUE(button.ready());

    // Qt learns that the manager moves windows as the root's property changes: pressed again
    // until the move is handed over.
    bool handedOver = false;
    for (int press = 1; press <= 10 && !handedOver; ++press) {
        button.pressAt(150, 150);
        ASSERT_TRUE(FormsOnXScreen::waitUntil([&] { return window.presses == press; }));
        handedOver = FormsOnXScreen::waitUntil([&] { return manager.asked(id, kMove); }, 1000);
        if (!handedOver) button.release();
    }
    ASSERT_TRUE(handedOver) << "the move was never handed to the window manager";
    button.release();
    EXPECT_TRUE(FormsOnXScreen::waitUntil([&] { return manager.asked(id, kCancel); }))
        << "the manager's move was not cancelled";
}

}  // namespace
}  // namespace forms_x11_test

#include "platform/forms/keyboard_focus.h"

#include <xcb/xcb.h>

#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/xcb/toolkit_connection.h"
#include "platform/xcb/window_tree.h"

namespace forms {

using platform::xcb::pointerLeadsTo;
using platform::xcb::queryPointer;
using platform::xcb::replyTo;
using platform::xcb::toolkitXConnection;

namespace {

// Whether the focus window is `ours`, lies within it (a child window) or holds it (the window
// manager's frame of our window, the active one).
bool focusOnOurs(xcb_connection_t* connection, xcb_window_t focus, xcb_window_t ours) {
    const auto chains = platform::xcb::holderChainsOf(connection, {focus, ours}).chains;
    const auto holds = [](const std::vector<xcb_window_t>& chain, xcb_window_t window) {
        return std::find(chain.begin(), chain.end(), window) != chain.end();
    };
    return holds(chains[0], ours) || holds(chains[1], focus);
}

}  // namespace

bool keyboardFocusElsewhere(QWidget& window) {
    xcb_connection_t* connection = toolkitXConnection();
    if (!connection) return false;
    const auto focus =
        replyTo(connection, xcb_get_input_focus(connection), xcb_get_input_focus_reply);
    const auto ours = xcb_window_t(window.winId());
    if (!focus || focus->focus == ours) return false;
    if (focus->focus == XCB_WINDOW_NONE) return true;
    if (focus->focus != XCB_INPUT_FOCUS_POINTER_ROOT &&
        focusOnOurs(connection, focus->focus, ours)) {
        return false;
    }
    // PointerRoot, the root, or another program's window: the keys go to the window under the
    // pointer when it lies within the focus window.
    xcb_window_t within = focus->focus;
    if (within == XCB_INPUT_FOCUS_POINTER_ROOT) {
        const auto pointer = queryPointer(connection, ours);
        if (!pointer) return true;
        within = pointer->root;
    }
    return !pointerLeadsTo(connection, within, ours);
}

}  // namespace forms

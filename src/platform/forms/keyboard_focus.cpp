#include "platform/forms/keyboard_focus.h"

#include <xcb/xcb.h>

#include <QWidget>
#include <cstdlib>

#include "platform/forms/x11_connection.h"

namespace forms {

namespace {

XcbReply<xcb_query_pointer_reply_t> queryPointer(xcb_connection_t* connection,
                                                 xcb_window_t window) {
    return {xcb_query_pointer_reply(connection, xcb_query_pointer(connection, window), nullptr),
            &std::free};
}

// Whether the deepest window under the pointer within `focus` is `ours` or lies inside it: the
// window the keys reach while the focus follows the pointer there.
bool pointerLeadsTo(xcb_connection_t* connection, xcb_window_t focus, xcb_window_t ours) {
    // A window tree is shallow; the bound only guards against a tree changing under the walk.
    constexpr int kDeepest = 64;
    xcb_window_t at = focus;
    for (int depth = 0; depth < kDeepest; ++depth) {
        const auto pointer = queryPointer(connection, at);
        if (!pointer || !pointer->same_screen || pointer->child == XCB_WINDOW_NONE) return false;
        if (pointer->child == ours) return true;
        at = pointer->child;
    }
    return false;
}

}  // namespace

bool keyboardFocusElsewhere(QWidget& window) {
    xcb_connection_t* connection = toolkitXConnection();
    if (!connection) return false;
    XcbReply<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr),
        &std::free);
    const auto ours = xcb_window_t(window.winId());
    if (!focus || focus->focus == ours) return false;
    if (focus->focus == XCB_WINDOW_NONE) return true;
    // PointerRoot, or a window holding ours (the root, a frame): the keys go to the window under
    // the pointer when it lies within the focus window.
    xcb_window_t within = focus->focus;
    if (within == XCB_INPUT_FOCUS_POINTER_ROOT) {
        const auto pointer = queryPointer(connection, ours);
        if (!pointer) return true;
        within = pointer->root;
    }
    return !pointerLeadsTo(connection, within, ours);
}

}  // namespace forms

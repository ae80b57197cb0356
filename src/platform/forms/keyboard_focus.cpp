#include "platform/forms/keyboard_focus.h"

#include <xcb/xcb.h>

#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/window_manager/x11_connection.h"

namespace forms {

namespace {

// A window tree is shallow; the bounds only guard against a tree changing under a walk.
constexpr int kDeepest = 64;

// Whether the deepest window under the pointer within `focus` is `ours` or lies inside it: the
// window the keys reach while the focus follows the pointer there.
bool pointerLeadsTo(xcb_connection_t* connection, xcb_window_t focus, xcb_window_t ours) {
    xcb_window_t at = focus;
    for (int depth = 0; depth < kDeepest; ++depth) {
        const auto pointer = queryPointer(connection, at);
        if (!pointer || !pointer->same_screen || pointer->child == XCB_WINDOW_NONE) return false;
        if (pointer->child == ours) return true;
        at = pointer->child;
    }
    return false;
}

// `window` and the windows holding it, up to the root's child among them (the root left out).
std::vector<xcb_window_t> windowAndHolders(xcb_connection_t* connection, xcb_window_t window) {
    std::vector<xcb_window_t> chain;
    xcb_window_t at = window;
    while (chain.size() < std::size_t(kDeepest)) {
        XcbReply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, at), nullptr), &std::free);
        if (!tree || at == tree->root) break;
        chain.push_back(at);
        if (tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE) break;
        at = tree->parent;
    }
    return chain;
}

// Whether the focus window is `ours`, lies within it (a child window) or holds it (the window
// manager's frame): the keys then reach our window wherever the pointer is.
bool focusOnOurs(xcb_connection_t* connection, xcb_window_t focus, xcb_window_t ours) {
    const std::vector<xcb_window_t> focusAndHolders = windowAndHolders(connection, focus);
    if (std::find(focusAndHolders.begin(), focusAndHolders.end(), ours) != focusAndHolders.end()) {
        return true;
    }
    const std::vector<xcb_window_t> oursAndHolders = windowAndHolders(connection, ours);
    return std::find(oursAndHolders.begin(), oursAndHolders.end(), focus) != oursAndHolders.end();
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

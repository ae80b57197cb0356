#include "platform/window_manager/window_states.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/window_manager/root_message.h"
#include "platform/xcb/toolkit_connection.h"

namespace window_manager {

using platform::xcb::atomNamed;
using platform::xcb::ConnectionAnswers;
using platform::xcb::replyTo;
using platform::xcb::toolkitXConnection;

// A window's root never changes: the last one asked for is kept.
xcb_window_t rootOf(xcb_connection_t* connection, xcb_window_t window) {
    struct LastAsked {
        xcb_window_t window = XCB_WINDOW_NONE;
        xcb_window_t root = XCB_WINDOW_NONE;
    };
    static ConnectionAnswers<LastAsked> answers;
    LastAsked& last = answers.of(connection);
    if (last.window == window && window != XCB_WINDOW_NONE) return last.root;
    const auto geometry =
        replyTo(connection, xcb_get_geometry(connection, window), xcb_get_geometry_reply);
    if (!geometry) return XCB_WINDOW_NONE;
    last = {window, geometry->root};
    return last.root;
}

namespace {

// EWMH's _NET_WM_STATE actions.
constexpr std::uint32_t kRemove = 0;
constexpr std::uint32_t kAdd = 1;

// A mapped (or iconic) window: the window manager owns its states and is asked to change them,
// two to a message.
void askWindowManager(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                      const std::vector<xcb_atom_t>& states, bool on) {
    const xcb_window_t root = rootOf(connection, window);
    if (root == XCB_WINDOW_NONE) return;
    for (std::size_t i = 0; i < states.size(); i += 2) {
        askWindowManagerAbout(connection, root, window, property,
                              {on ? kAdd : kRemove, states[i],
                               i + 1 < states.size() ? states[i + 1] : xcb_atom_t{XCB_ATOM_NONE},
                               kSourceApplication, 0});
    }
}

// The states the window's own _NET_WM_STATE property lists now: what the window manager is to
// apply at the next map of the withdrawn window.
std::vector<xcb_atom_t> windowManagerStatesOf(xcb_connection_t* connection, xcb_window_t window) {
    const xcb_atom_t property = atomNamed(connection, "_NET_WM_STATE");
    const auto reply = platform::xcb::replyTo(
        connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_ATOM, 0, 1024),
        xcb_get_property_reply);
    if (!reply || reply->format != 32 || reply->type != XCB_ATOM_ATOM) return {};
    const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

// A withdrawn window: its own property says what the window manager applies when it maps it.
void setWithdrawnStates(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                        const std::vector<xcb_atom_t>& states, bool on) {
    std::vector<xcb_atom_t> kept = windowManagerStatesOf(connection, window);
    std::erase_if(kept, [&](xcb_atom_t state) {
        return std::find(states.begin(), states.end(), state) != states.end();
    });
    if (on) kept.insert(kept.end(), states.begin(), states.end());
    if (kept.empty()) {
        xcb_delete_property(connection, window, property);
    } else {
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, property, XCB_ATOM_ATOM, 32,
                            std::uint32_t(kept.size()), kept.data());
    }
}

}  // namespace

void setWindowManagerStates(QWidget& window, std::initializer_list<const char*> states, bool on) {
    xcb_connection_t* connection = toolkitXConnection();
    if (!connection) return;
    // Qt's own connection, so the request is ordered with the toolkit's map and unmap.
    const auto id = static_cast<xcb_window_t>(window.winId());
    std::vector<xcb_atom_t> atoms;
    for (const char* name : states) atoms.push_back(atomNamed(connection, name));
    const xcb_atom_t property = atomNamed(connection, "_NET_WM_STATE");
    if (window.isVisible()) {
        askWindowManager(connection, id, property, atoms, on);
    } else {
        setWithdrawnStates(connection, id, property, atoms, on);
    }
    xcb_flush(connection);
}

bool windowManagerHolds(const QWidget& window, const char* state) {
    xcb_connection_t* connection = toolkitXConnection();
    if (!connection) return true;
    const auto held = windowManagerStatesOf(connection, static_cast<xcb_window_t>(window.winId()));
    return std::find(held.begin(), held.end(), atomNamed(connection, state)) != held.end();
}

}  // namespace window_manager

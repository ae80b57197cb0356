#include "platform/window_manager/window_activation.h"

#include <QWindow>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/window_manager/root_message.h"
#include "platform/window_manager/sway_commands.h"
#include "platform/window_manager/window_stacking.h"
#include "platform/window_manager/window_states.h"
#include "platform/xcb/toolkit_connection.h"

namespace window_manager {

using platform::xcb::atomNamed;
using platform::xcb::ToolkitServerHold;
using platform::xcb::toolkitXConnection;
using platform::xcb::xWindowNow;

namespace {

// Whether the window manager may focus the window as it maps it. Qt says "do not focus on map"
// (EWMH's _NET_WM_USER_TIME of 0) for a widget with Qt::WA_ShowWithoutActivating only as it
// makes the native window, and ours keep theirs from load to unload; at every map Qt's X11
// plugin reads the native window's own flag instead, which is set as well.
void setFocusOnMap(QWidget& window, bool focus) {
    window.setAttribute(Qt::WA_ShowWithoutActivating, !focus);
    if (QWindow* native = window.windowHandle()) {
        native->setProperty("_q_showWithoutActivating", !focus);
    }
}

// A window manager forgets a withdrawn window's states, possibly only after the window is
// mapped again: they are told before the map and once more after it.
void skipTaskbar(QWidget& window) {
    setWindowManagerStates(window, {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"},
                           true);
}

// The window's role while it comes up without the keys, which a rule of sway's keys on, and
// none otherwise. Told before the map, so the manager reads it as it maps the window.
void markArrivalWithoutKeys(QWidget& window, bool withoutKeys) {
    xcb_connection_t* connection = toolkitXConnection();
    if (!connection) return;
    const xcb_atom_t role = atomNamed(connection, "WM_WINDOW_ROLE");
    if (withoutKeys) {
        keepSwayFromFocusingArrivals();
        const std::string_view name = kArrivesWithoutKeysRole;
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                            static_cast<xcb_window_t>(window.winId()), role, XCB_ATOM_STRING, 8,
                            std::uint32_t(name.size()), name.data());
    } else if (const xcb_window_t made = xWindowNow(window); made != XCB_WINDOW_NONE) {
        xcb_delete_property(connection, made, role);
    }
}

// The toolkit keeps a window's minimised state through a hide, and maps the window the moment
// that state is cleared, shown or not; the withdrawn window may also still carry the hidden
// state the manager gave it. Both are set as the map asks, just before it.
void setMinimisedForMap(QWidget& window, bool minimised) {
    Qt::WindowStates states = window.windowState();
    if (bool(states & Qt::WindowMinimized) == minimised) return;
    if (!minimised) setWindowManagerStates(window, {"_NET_WM_STATE_HIDDEN"}, false);
    states.setFlag(Qt::WindowMinimized, minimised);
    window.setWindowState(states);
}

}  // namespace

void mapWindow(QWidget& window, MapRequest request) {
    setFocusOnMap(window, request.takesKeys);
    markArrivalWithoutKeys(window, !request.takesKeys);
    if (!request.ownTaskbarEntry) skipTaskbar(window);
    // Qt clears a window's owner as it maps the window, and maps a window whose minimised state
    // it clears before its hints are told: a window manager that read the hints before the
    // owner was told again, or before the map told the rest, would decide the window's
    // stacking, focus and state without them. Held, the manager reads them only once all are
    // told.
    const bool minimisedChanges =
        bool(window.windowState() & Qt::WindowMinimized) != request.minimised;
    std::optional<ToolkitServerHold> hold;
    if (request.owner != 0 || minimisedChanges) hold.emplace();
    setMinimisedForMap(window, request.minimised);
    window.show();
    if (request.owner != 0) setNativeOwner(window, request.owner);
    hold.reset();
    if (!request.ownTaskbarEntry) skipTaskbar(window);
}

namespace {

// Whether the X server shows the window (mapped, with every window holding it).
bool viewable(const QWidget& window) {
    xcb_connection_t* connection = toolkitXConnection();
    const xcb_window_t id = xWindowNow(window);
    if (!connection || id == XCB_WINDOW_NONE) return false;
    const auto attributes = platform::xcb::replyTo(
        connection, xcb_get_window_attributes(connection, id), xcb_get_window_attributes_reply);
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

}  // namespace

bool mappedWhileMarkedMinimised(const QWidget& window) {
    if (!viewable(window)) return false;
    // Mapped and marked normal, the window was restored by the manager itself, as openbox
    // restores the windows that belong to a window with it: mapped anew, it would come up
    // minimised (the manager's hidden state on it), and openbox would minimise its owner with it.
    return minimisedByManager(window);
}

bool minimisedByManager(const QWidget& window) {
    xcb_connection_t* connection = toolkitXConnection();
    const xcb_window_t id = xWindowNow(window);
    if (!connection || id == XCB_WINDOW_NONE) return false;
    const xcb_atom_t wmState = atomNamed(connection, "WM_STATE");
    const auto state = platform::xcb::replyTo(
        connection, xcb_get_property(connection, 0, id, wmState, wmState, 0, 1),
        xcb_get_property_reply);
    constexpr std::uint32_t kIconicState = 3;
    return state && state->format == 32 && xcb_get_property_value_length(state.get()) >= 4 &&
           *static_cast<const std::uint32_t*>(xcb_get_property_value(state.get())) == kIconicState;
}

bool shownWithTheKeys(const QWidget& window) {
    xcb_connection_t* connection = toolkitXConnection();
    if (!connection || !viewable(window)) return false;
    const auto focus = platform::xcb::replyTo(connection, xcb_get_input_focus(connection),
                                              xcb_get_input_focus_reply);
    return focus && focus->focus == xWindowNow(window) && !minimisedByManager(window);
}

namespace {

constexpr const char* kServerTimeProperty = "_KORVASH_SERVER_TIME";

}  // namespace

void askServerTime(const QWidget& window) {
    xcb_connection_t* connection = toolkitXConnection();
    const xcb_window_t id = xWindowNow(window);
    if (!connection || id == XCB_WINDOW_NONE) return;
    // Nothing appended changes nothing, yet the server notifies the change with its time.
    const xcb_atom_t property = atomNamed(connection, kServerTimeProperty);
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, id, property, XCB_ATOM_STRING, 8, 0,
                        nullptr);
    xcb_flush(connection);
}

std::optional<std::uint32_t> serverTimeOf(const QWidget& window, const void* xcbEvent) {
    const auto* event = static_cast<const xcb_generic_event_t*>(xcbEvent);
    if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) return std::nullopt;
    xcb_connection_t* connection = toolkitXConnection();
    const auto* change = static_cast<const xcb_property_notify_event_t*>(xcbEvent);
    if (!connection || change->window != xWindowNow(window) ||
        change->atom != atomNamed(connection, kServerTimeProperty)) {
        return std::nullopt;
    }
    return change->time;
}

void askActivation(const QWidget& window, std::uint32_t time) {
    xcb_connection_t* connection = toolkitXConnection();
    const xcb_window_t id = xWindowNow(window);
    if (!connection || id == XCB_WINDOW_NONE) return;
    const xcb_window_t root = rootOf(connection, id);
    if (root == XCB_WINDOW_NONE) return;
    askWindowManagerAbout(connection, root, id, atomNamed(connection, "_NET_ACTIVE_WINDOW"),
                          {kSourceApplication, time, XCB_WINDOW_NONE, 0, 0});
    xcb_flush(connection);
}

void dropAttentionMarkOfArrival(QWidget& window) {
    setWindowManagerStates(window, {"_NET_WM_STATE_DEMANDS_ATTENTION"}, false);
}

}  // namespace window_manager

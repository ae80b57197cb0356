#include "platform/window_manager/window_activation.h"

#include <QWindow>
#include <algorithm>
#include <cstdint>
#include <string_view>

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

}  // namespace

void mapWindow(QWidget& window, MapRequest request) {
    setFocusOnMap(window, request.takesKeys);
    markArrivalWithoutKeys(window, !request.takesKeys);
    if (request.tooltipLike) skipTaskbar(window);
    if (request.owner != 0) {
        // Qt clears a window's owner as it maps the window, and a window manager that read the
        // window's hints before the owner was told again would decide its stacking and focus
        // without it: held, the manager reads them only once the owner is back.
        const ToolkitServerHold hold;
        window.show();
        setNativeOwner(window, request.owner);
    } else {
        window.show();
    }
    if (request.tooltipLike) skipTaskbar(window);
}

void dropAttentionMarkOfArrival(QWidget& window) {
    setWindowManagerStates(window, {"_NET_WM_STATE_DEMANDS_ATTENTION"}, false);
}

}  // namespace window_manager

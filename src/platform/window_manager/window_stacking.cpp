#include "platform/window_manager/window_stacking.h"

#include <xcb/xcb.h>

#include <QWindow>

#include "platform/window_manager/manager_ways.h"
#include "platform/window_manager/window_states.h"
#include "platform/xcb/toolkit_connection.h"

namespace window_manager {

using platform::xcb::atomNamed;
using platform::xcb::toolkitXConnection;

namespace {

// marco keeps a full-screen window that has the keys (or whose owned window has them) in a
// layer above every other, the windows it owns and those that stay above included; only an
// owned window of a transient kind, a dialog, shares its owner's layer and stays above it there.
// A window without a kind that names an owner is a dialog to EWMH, but the toolkit names every
// one of ours a normal window: under marco an owned window is named a dialog, and a normal one
// again when it belongs to no window. Elsewhere the kind is left as it is, since the other
// managers place, decorate and focus a dialog in ways of their own.
bool ownedWindowsAreDialogs() {
    return toolkitManagerWays().keepsOnlyDialogsAboveAFullScreenWindow();
}

// The kinds as the toolkit's X11 plugin numbers them in the window's property it reads the kind
// from whenever it tells the window manager the window's flags: a flags change on a shown window
// would name it a normal window again.
constexpr int kToolkitNormalKind = 0x1;
constexpr int kToolkitDialogKind = 0x80;

void setKind(QWidget& window, xcb_connection_t* connection, bool dialog) {
    if (QWindow* native = window.windowHandle()) {
        native->setProperty("_q_xcb_wm_window_type",
                            dialog ? kToolkitDialogKind : kToolkitNormalKind);
    }
    const xcb_atom_t value =
        atomNamed(connection, dialog ? "_NET_WM_WINDOW_TYPE_DIALOG" : "_NET_WM_WINDOW_TYPE_NORMAL");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window.winId()),
                        atomNamed(connection, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &value);
}

}  // namespace

bool nativeStackingAvailable() {
    return toolkitXConnection() != nullptr;
}

bool fullScreenCoversPanelsOnlyWithTheKeys() {
    return toolkitManagerWays().liftsFullScreenOverPanelsOnlyWithTheKeys();
}

void setNativeStaysOnTop(QWidget& window, bool above) {
    // _NET_WM_STATE_STAYS_ON_TOP is the older name some window managers still read; the toolkit
    // sets both as well.
    setWindowManagerStates(window, {"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_STAYS_ON_TOP"}, above);
}

void setNativeOwner(QWidget& window, quintptr owner) {
    xcb_connection_t* connection = toolkitXConnection();
    if (!connection) return;
    // Qt's own connection, so the hint follows the toolkit's map of the window.
    const auto id = static_cast<xcb_window_t>(window.winId());
    if (owner == 0) {
        xcb_delete_property(connection, id, XCB_ATOM_WM_TRANSIENT_FOR);
    } else {
        const auto ownerId = static_cast<xcb_window_t>(owner);
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_TRANSIENT_FOR,
                            XCB_ATOM_WINDOW, 32, 1, &ownerId);
    }
    if (ownedWindowsAreDialogs()) setKind(window, connection, owner != 0);
    xcb_flush(connection);
}

}  // namespace window_manager

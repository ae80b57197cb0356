/*
 * Watches whether a compositing manager owns the screen's _NET_WM_CM_S selection. The constructor
 * finds Qt's X connection, the screen and the selection's atom, subscribes to XFixes owner changes
 * on the root window, installs itself as a native event filter and asks the current owner once.
 * After that, nativeEventFilter updates active_ from each selection notification and runs the
 * callback when the answer changes. hasAlphaChannel separately queries a window's depth.
 */
#include "platform/window_manager/compositing.h"

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "platform/xcb/toolkit_connection.h"
#include "platform/xcb/toolkit_screen.h"

namespace window_manager {

using platform::xcb::atomNamed;
using platform::xcb::replyTo;
using platform::xcb::toolkitXConnection;
using platform::xcb::xWindowNow;

CompositingWatch::CompositingWatch(std::function<void()> changed) : changed_(std::move(changed)) {
    connection_ = toolkitXConnection();
    // Off X11 no filter is installed, so active_ stays false and the destructor removes nothing.
    if (!connection_) return;
    const int screenNumber = platform::xcb::toolkitScreenNumber();
    xcb_screen_t* screen = platform::xcb::screenNumbered(connection_, screenNumber);
    if (screen) root_ = screen->root;
    // For screen 0 the name is _NET_WM_CM_S0.
    const std::string name = "_NET_WM_CM_S" + std::to_string(screenNumber);
    selection_ = atomNamed(connection_, name.c_str());
    if (selection_ == XCB_ATOM_NONE) return;
    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(connection_, &xcb_xfixes_id);
    // Returning here leaves filtering_ false: without a root window nothing is watched.
    if (!screen) return;
    // Without XFixes the filter still goes in but ignores every event, so active_ keeps its first
    // answer.
    if (xfixes && xfixes->present) {
        // Qt has negotiated the extension's version on its connection already (its clipboard
        // uses it); asking again is harmless and makes the request valid on any toolkit version.
        replyTo(connection_,
                xcb_xfixes_query_version(connection_, XCB_XFIXES_MAJOR_VERSION,
                                         XCB_XFIXES_MINOR_VERSION),
                xcb_xfixes_query_version_reply);
        firstXFixesEvent_ = xfixes->first_event;
        watchingOwner_ = true;
        xcb_xfixes_select_selection_input(
            connection_, root_, selection_,
            XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
        xcb_flush(connection_);
    }
    QCoreApplication::instance()->installNativeEventFilter(this);
    filtering_ = true;
    // Asked after the input is selected, so an owner change after this answer still arrives as a
    // notification.
    active_ = askOwner();
}

CompositingWatch::~CompositingWatch() {
    // The application object may be gone before the watch is destroyed.
    if (filtering_ && QCoreApplication::instance()) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

bool CompositingWatch::askOwner() const {
    const auto owner = replyTo(connection_, xcb_get_selection_owner(connection_, selection_),
                               xcb_get_selection_owner_reply);
    return owner && owner->owner != XCB_WINDOW_NONE;
}

bool CompositingWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if (!watchingOwner_ ||
        (event->response_type & 0x7F) != firstXFixesEvent_ + XCB_XFIXES_SELECTION_NOTIFY) {
        return false;
    }
    const auto* notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event);
    if (notify->selection != selection_) return false;
    const bool now = notify->owner != XCB_WINDOW_NONE;
    // A new manager replacing the old one keeps the answer true and calls nothing.
    if (now != active_) {
        active_ = now;
        if (changed_) changed_();
    }
    // Qt's clipboard watches selections of its own: this one is ours alone.
    return false;
}

bool hasAlphaChannel(const QWidget& window) {
    xcb_connection_t* connection = toolkitXConnection();
    const xcb_window_t id = xWindowNow(window);
    if (!connection || id == XCB_WINDOW_NONE) return false;
    const auto geometry =
        replyTo(connection, xcb_get_geometry(connection, id), xcb_get_geometry_reply);
    // No reply counts as no alpha channel.
    return geometry && geometry->depth == 32;
}

}  // namespace window_manager

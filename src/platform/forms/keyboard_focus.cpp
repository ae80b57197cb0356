#include "platform/forms/keyboard_focus.h"

#include <xcb/xcb.h>

#include <QWidget>
#include <cstdlib>

#include "platform/forms/x11_connection.h"

namespace forms {

bool keyboardFocusElsewhere(QWidget& window) {
    xcb_connection_t* connection = toolkitXConnection();
    if (!connection) return false;
    XcbReply<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr),
        &std::free);
    return focus && focus->focus != xcb_window_t(window.winId());
}

}  // namespace forms

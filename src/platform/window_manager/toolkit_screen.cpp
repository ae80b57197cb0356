/*
 * Finds the toolkit's X screen: its number from Xlib's default screen, and its data by walking the
 * connection's setup roots.
 */
#include "platform/window_manager/toolkit_screen.h"

#include "platform/xcb/toolkit_x11.h"

// Xlib last: its macros clash with other names.
#include <X11/Xlib.h>

namespace window_manager {

int toolkitScreenNumber() {
    auto* x11 = platform::toolkitX11();
    Display* display = x11 ? x11->display() : nullptr;
    return display ? XDefaultScreen(display) : 0;
}

xcb_screen_t* screenNumbered(xcb_connection_t* connection, int number) {
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // Screens are counted in setup order; a negative number or one past the last ends the loop
    // with null.
    for (int i = 0; screens.rem > 0; ++i, xcb_screen_next(&screens)) {
        if (i == number) return screens.data;
    }
    return nullptr;
}

}  // namespace window_manager

/*
 * Finds the X screen the toolkit's Xlib display defaults to, and walks a connection's setup roots
 * to the screen of a given number.
 */
#include "platform/xcb/toolkit_screen.h"

#include "platform/xcb/toolkit_x11.h"

// Xlib last: its macros clash with other names.
#include <X11/Xlib.h>

namespace platform::xcb {

int toolkitScreenNumber() {
    auto* x11 = toolkitX11();
    Display* display = x11 ? x11->display() : nullptr;
    return display ? XDefaultScreen(display) : 0;
}

xcb_screen_t* screenNumbered(xcb_connection_t* connection, int number) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    if (!setup) return nullptr;
    auto screens = xcb_setup_roots_iterator(setup);
    // Roots come in screen order, so i is each root's number; a negative number or one past the
    // last finds none.
    for (int i = 0; screens.rem > 0; ++i, xcb_screen_next(&screens)) {
        if (i == number) return screens.data;
    }
    return nullptr;
}

xcb_screen_t* toolkitScreen(xcb_connection_t* connection) {
    return screenNumbered(connection, toolkitScreenNumber());
}

}  // namespace platform::xcb

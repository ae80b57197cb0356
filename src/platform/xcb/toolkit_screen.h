#pragma once

// The X screen the toolkit shows our windows on: the root its panels, work area, monitors and
// window manager hang on. A server may have several screens, and the toolkit's need not be the
// first.

#include <xcb/xcb.h>

namespace platform::xcb {

// The screen Qt's connection opened (its default screen): that named to Qt (a -display argument,
// or DISPLAY), which Xlib parsed as it opened the display Qt's xcb connection belongs to; 0 off
// X11 and where no Qt GUI application exists.
int toolkitScreenNumber();

// The connection's screen of that number; null where the server has none.
xcb_screen_t* screenNumbered(xcb_connection_t* connection, int number);

// The connection's screen of the toolkit's number; null where the server has none.
xcb_screen_t* toolkitScreen(xcb_connection_t* connection);

}  // namespace platform::xcb

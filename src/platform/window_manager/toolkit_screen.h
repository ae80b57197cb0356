#pragma once

// Internal to the window manager library: the X screen the toolkit shows our windows on.

#include <xcb/xcb.h>

namespace window_manager {

// The screen Qt's connection opened (its default screen): that named to Qt (a -display argument,
// or DISPLAY), which Xlib parsed as it opened the display Qt's xcb connection belongs to; 0 off
// X11.
int toolkitScreenNumber();

// The connection's screen of that number; null where the server has none.
xcb_screen_t* screenNumbered(xcb_connection_t* connection, int number);

}  // namespace window_manager

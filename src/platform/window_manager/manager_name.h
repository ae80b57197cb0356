#pragma once

// Serves the library's own pieces: which window manager runs, for the few requests one manager
// needs told differently.

#include <xcb/xcb.h>

#include <string>

namespace window_manager {

// The name the running window manager gives itself, as EWMH has it announce itself: the UTF-8
// _NET_WM_NAME of the window that the root's _NET_SUPPORTING_WM_CHECK names. Empty where no
// manager announces itself. Asks the server each time (the program asks once per connection,
// manager_ways.h).
std::string runningWindowManagerName(xcb_connection_t* connection, xcb_window_t root);

}  // namespace window_manager

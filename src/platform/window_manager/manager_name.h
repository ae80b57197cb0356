#pragma once

// Serves the library's own pieces: which window manager runs, for the few requests one manager
// needs told differently.

#include <xcb/xcb.h>

#include <string>

namespace window_manager {

// The name the running window manager gives itself, as EWMH has it announce itself: the UTF-8
// _NET_WM_NAME of the window that the root's _NET_SUPPORTING_WM_CHECK names. Empty where no
// manager announces itself. Asked anew each time, as a manager may be replaced while the
// program runs.
std::string runningWindowManagerName(xcb_connection_t* connection, xcb_window_t root);

// Whether the manager of the toolkit's screen is i3 (by the name it announces), asked once per
// connection: where i3 runs, nothing replaces it while the player's session lasts.
bool toolkitScreenManagedByI3();

}  // namespace window_manager

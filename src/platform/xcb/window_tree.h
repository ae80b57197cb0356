#pragma once

#include <xcb/xcb.h>

#include <cstddef>
#include <vector>

namespace platform::xcb {

// What holds each window of a list on its screen.
struct HolderChains {
    // For each window, in the list's order: itself and the windows holding it, up to the root's
    // child among them (a window manager's frame, or the window itself where unframed); the root
    // is left out. Empty for the root itself and for a window gone meanwhile.
    std::vector<std::vector<xcb_window_t>> chains;
    // The server's replies waited for.
    std::size_t answers = 0;
};

// Climbs from each of `windows` to the root's child holding it. A level of parents is asked for
// all of the windows at once: one round trip a level, not one a window and level.
HolderChains holderChainsOf(xcb_connection_t* connection, const std::vector<xcb_window_t>& windows);

// Whether the deepest window under the pointer within `from` is `window` or lies inside it: the
// window a press there reaches, or the keys while the focus follows the pointer.
bool pointerLeadsTo(xcb_connection_t* connection, xcb_window_t from, xcb_window_t window);

}  // namespace platform::xcb

#pragma once

#include <xcb/xcb.h>

#include <QWidget>
#include <initializer_list>
#include <vector>

namespace forms {

// Sets or clears states that the window manager keeps for one of our top-level windows (EWMH's
// _NET_WM_STATE: above the others, no entry in a taskbar, ...), named by their atoms. While the
// window is mapped (or iconic) the window manager owns them and is asked by a client message to
// the root; while it is withdrawn the window's own property says what the manager applies when
// it maps the window (the toolkit adds its states to it at show). Off X11 nothing is done.
void setWindowManagerStates(QWidget& window, std::initializer_list<const char*> states, bool on);

// The states the window's own _NET_WM_STATE property lists now, asked of the server (a round
// trip): what the window manager applies to it while it is mapped, what it is to apply at the
// next map while it is withdrawn. None where it has no such property.
std::vector<xcb_atom_t> windowManagerStatesOf(xcb_connection_t* connection, xcb_window_t window);

}  // namespace forms

#pragma once

// Internal to the window manager library: for its own pieces.

#include <QWidget>
#include <initializer_list>

namespace window_manager {

// Sets or clears states that the window manager keeps for one of our top-level windows (EWMH's
// _NET_WM_STATE: above the others, no entry in a taskbar, ...), named by their atoms. While the
// window is mapped (or iconic) the window manager owns them and is asked by a client message to
// the root; while it is withdrawn the window's own property says what the manager applies when
// it maps the window (the toolkit adds its states to it at show). Off X11 nothing is done.
void setWindowManagerStates(QWidget& window, std::initializer_list<const char*> states, bool on);

// Whether the window's _NET_WM_STATE, which the window manager keeps while the window is mapped,
// lists the state now: what the manager really applies, which the toolkit's own record of it can
// miss. Off X11 it is taken to hold.
bool windowManagerHolds(const QWidget& window, const char* state);

}  // namespace window_manager

#pragma once

// The window manager library's interface: the forms' views end a caption drag's move by it.

class QWidget;

namespace window_manager {

// The window manager's move of a window by a drag area (a caption drag). A move handed over
// once the button is already up never sees its release: the window would follow the pointer
// until the next click, where the original's move loop ends at once.

// Whether the left button is held on the X server now, whatever input is still queued for the
// program (`window` names the screen). Off X11 there is no one to ask, and it counts as held.
bool leftButtonHeldNow(QWidget& window);

// Ends a move the window manager may have begun for `window` after its button came up
// (EWMH's _NET_WM_MOVERESIZE_CANCEL). Nothing off X11.
void cancelWindowManagerMove(QWidget& window);

}  // namespace window_manager

#pragma once

#include <functional>

struct _XDisplay;

namespace platform::x11 {

// The programs' own top-level windows on an X display, as a window is found by its caption,
// under every window manager. Most managers list the windows they manage (_NET_CLIENT_LIST); a
// manager that keeps no such list (weston's XWayland, a bare ICCCM manager) puts each program's
// window into a frame of its own, a child of the root, where ICCCM's WM_STATE, which the
// manager sets on the program's window alone, tells it from the frame. Without any manager the
// programs' windows are the children of the root.
//
// Offers `matches` the client list, then the children of the root, then the program's window
// inside each child that is a frame, until it accepts one; returns that one, or 0. The windows
// inside frames are searched only when nothing before them matched.
unsigned long FindTopLevelWindow(_XDisplay* display,
                                 const std::function<bool(unsigned long)>& matches);

// The program's window inside `window`: `window` itself where it carries WM_STATE, else the
// nearest window below it that does; 0 when none does.
unsigned long ClientWindowWithin(_XDisplay* display, unsigned long window);

}  // namespace platform::x11

#pragma once

#include <QString>

struct _XDisplay;

namespace platform::x11 {

// The programs' own top-level windows on an X display, as a window is found by its caption,
// under every window manager and at every moment of a manager's taking a window in: unframed,
// put into a frame before the manager has marked it, framed, nested two levels down in a frame
// (KWin), and while the manager is stopped or busy.
//
// The manager's client list comes first. Then the window tree from the root down, a level at a
// time, but for the frames that hold the listed windows: a window is a program's own where it
// carries ICCCM's WM_STATE (which a manager gives the program's window alone, once it has taken it
// in) or what a program sets on its window before mapping it (WM_NAME, _NET_WM_NAME, WM_CLASS),
// which no frame or decoration of the managers carries (openbox, mutter, xfwm4, KWin, weston's
// XWayland manager); such a window is not looked into, every other window (a frame, its
// decorations, KWin's wrapper) is, until the frame's marked window is met. A program's window in a
// frame counts without WM_STATE only while nothing else in its frame carries WM_STATE. The requests
// of a level go out together and cost one round trip, as do the captions read after it.
//
// The top-level window whose caption (_NET_WM_NAME, else WM_NAME) is exactly `caption`: the
// first in the client list, else the first met going down (in the stacking order from the
// bottom), else the first not yet marked; 0 when none.
unsigned long FindTopLevelWindow(_XDisplay* display, const QString& caption);

}  // namespace platform::x11

#pragma once

// The window manager library's interface is nativeStackingAvailable, which the forms' views ask;
// the rest serves the library's own pieces.

#include <QWidget>

namespace window_manager {

// Keeps a top-level window above others (or not) through the window manager's own state, so
// that the native window stays the one other programs found. Qt's stays-on-top flag would
// remake the X window at its next show, and a program holding the old one would lose its
// messages.
//
// On X11 the request is _NET_WM_STATE_ABOVE: a client message to the root window while the
// window is mapped (the window manager keeps the state), the window's own _NET_WM_STATE
// property while it is withdrawn (read by the window manager when the window is mapped; the
// toolkit adds its states to it at show). Elsewhere there is no native way and nothing is done:
// the caller falls back on the toolkit's flag.
void setNativeStaysOnTop(QWidget& window, bool above);

// Makes the window one that `owner` (a native window; 0: none) owns, as X11's WM_TRANSIENT_FOR
// says: window managers keep such a window above its owner and in its owner's layer (over an
// owner the size of the screen, which some stack above every other window while it has the
// keys) and map it over its owner without holding the owner's focus against it; most also
// minimise and restore it with its owner (xfwm4 leaves one that stays above on the desktop). Qt
// clears the hint at every show of a window of ours (a plain window to it), so it is told after the
// show; a window manager follows the hint's changes.
void setNativeOwner(QWidget& window, quintptr owner);

// Whether the running platform lets setNativeStaysOnTop do its work (X11).
bool nativeStackingAvailable();

// Whether the window manager keeps a full-screen window over the desktop's panels only while the
// window has the keys (xfwm4): it lifts one there only as it takes the state with the keys (one
// that took it without them stays beneath the panels until it asks again with them), and puts
// it back beneath them as soon as another window has the keys, also a window it owns, unless
// it asked to stay above the others while it had them. Elsewhere such requests would only
// restack the window for nothing.
bool fullScreenCoversPanelsOnlyWithTheKeys();

}  // namespace window_manager

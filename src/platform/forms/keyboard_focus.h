#pragma once

class QWidget;

namespace forms {

// Whether the X server has already given the keyboard to another window than `window`: the
// desktop's input method clears a composition as another program takes the keys, and its word
// can reach the program before the toolkit hears of the focus change. The keys count as ours
// where the focus is on `window`, a child window of it or the window manager's frame of it. X
// gives the keys to the window under the pointer where it lies within the focus window, and to
// the focus window itself otherwise: with the focus on the frame and the pointer outside our
// window (on the frame's title bar, or elsewhere on the screen) they reach the frame, not us. The
// frame counts as ours all the same: a manager focuses a frame only for the window it holds, as
// the active one, so no other program has the keys, and a key typed with the pointer over our
// window is ours. Where the focus follows the pointer (PointerRoot, or the focus on the
// root), they are ours while the pointer is in our window. Off X11, false.
bool keyboardFocusElsewhere(QWidget& window);

}  // namespace forms

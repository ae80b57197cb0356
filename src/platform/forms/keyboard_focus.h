#pragma once

class QWidget;

namespace forms {

// Whether the X server has already given the keyboard to another window than `window`: the
// desktop's input method clears a composition as another program takes the keys, and its word
// can reach the program before the toolkit hears of the focus change. The keys are ours wherever
// the focus is on `window`, a child window of it or the window manager's frame of it; where the
// focus follows the pointer (PointerRoot, or the focus on the root), they are ours while the
// pointer is in our window. Off X11, false.
bool keyboardFocusElsewhere(QWidget& window);

}  // namespace forms

#pragma once

// The window manager library's interface: what the screen's stacking (screen_stack.h) tells of
// each window, which the forms' see-through windows blend by.

#include <QRect>
#include <QRegion>

namespace window_manager {

// One top-level window as the screen stacks them, in screen pixels.
struct StackedWindow {
    QRect frame;      // all it covers, the window manager's decorations included
    QRect client;     // its own area (for another program's window, the frame)
    QRegion content;  // the part of one of our windows that draws (its client area, cut to
                      // its shape); empty for another program's window
    int view = -1;    // which of our windows it is; -1 for another program's
};

}  // namespace window_manager

#pragma once

#include <QWidget>

namespace forms {

// How one of our top-level windows comes onto the screen.
struct MapRequest {
    // Whether the window manager may give it the keys as it maps it. A window that comes up by
    // itself leaves them with the window that has them.
    bool takesKeys = true;
    // A window that passes like a tooltip: no entry of its own in a taskbar or pager (a
    // window's role, the same at every map).
    bool tooltipLike = false;
    // The native window it belongs to on the screen (0: none), which the window manager keeps
    // it above.
    quintptr owner = 0;
};

// Maps (shows) the window as asked.
void mapWindow(QWidget& window, MapRequest request);

}  // namespace forms

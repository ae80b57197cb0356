#pragma once

// The window manager library's interface: the forms' views place their windows by it.

#include <QPoint>
#include <QRect>

namespace window_manager {

// Windows' places in the model count from the primary monitor's top-left corner, as the
// original platform's screen coordinates do: a window placed at 0, 0 comes up on the primary
// monitor wherever that lies among the others. This is that corner on the X screen (its
// origin where no screen is known).
QPoint primaryMonitorCorner();

// Whether a window is exactly the size of the monitor it lies on (by its centre): a borderless
// window of that size covers the monitor's panels, as on the original platform, in the
// full-screen state, also where a window manager first placed it below one of them.
bool fillsItsMonitor(const QRect& place);

}  // namespace window_manager

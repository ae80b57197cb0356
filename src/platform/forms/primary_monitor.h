#pragma once

#include <QPoint>
#include <QRect>

namespace forms {

// Windows' places in the model count from the primary monitor's top-left corner, as the
// original platform's screen coordinates do: a table placed at 0, 0 comes up on the primary
// monitor wherever that lies among the others. This is that corner on the X screen (its
// origin where no screen is known).
QPoint primaryMonitorCorner();

// Whether a window's place on the X screen is exactly one monitor's: a borderless window of
// that size covers the monitor's panels, as on the original platform, in the full-screen state.
bool coversAMonitor(const QRect& place);

}  // namespace forms

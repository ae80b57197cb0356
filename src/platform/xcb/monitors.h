#pragma once

#include <QRect>
#include <optional>
#include <vector>

// The monitors as the X server has them now. Qt 6.4 keeps a monitor that xrandr defines anew
// under the same name at its old size (a laptop's screen set to another mode, say), and the
// table would stay laid out for a monitor that is gone; the server's own list is asked once
// after each change instead.
namespace platform::xcb {

struct Monitor {
    QRect place;
    bool primary = false;
};

// The server's monitors (RandR's, those xrandr --setmonitor defines among them), in its order.
// Read anew only once the server has said they may have changed (the root resized or
// reconfigured, a RandR notice); empty off X11 or where the server lists none.
const std::vector<Monitor>& serverMonitors();

// The primary monitor's place: the one marked so, else the first; none where the server lists
// none.
std::optional<QRect> serverPrimaryMonitor();

}  // namespace platform::xcb

#pragma once

// The monitors a monkey's change of them makes of the test's X screen, as plain values: the
// rectangles of a layout on a screen, the xrandr arguments that define them and the monitors
// xrandr lists. Nothing here touches X.
#include <QRect>
#include <QSize>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "monkey/monkey_actions.h"

namespace monkey {

struct MonitorPlace {
    QRect place;
    bool primary = false;
    bool operator==(const MonitorPlace&) const = default;
};

// The monitors the layout defines on a screen of that size (none for the whole screen, whose
// monitor the X server keeps itself), or nullopt where they do not fit on it or the primary one
// would be smaller than the table picture at the full scale (1024 x 768), which the client
// started at keeps.
std::optional<std::vector<MonitorPlace>> MonitorsOn(const MonitorLayout& layout, QSize screen);

// A monitor as `xrandr --listmonitors` lists it; `automatic` is the X server's own.
struct ListedMonitor {
    std::string name;
    QRect place;
    bool primary = false;
    bool automatic = false;
};
std::vector<ListedMonitor> ParseMonitorList(std::string_view text);
// The primary monitor among those listed: the one marked so, else the first, as the toolkit
// takes it; nullopt where none is listed.
std::optional<QRect> PrimaryMonitor(const std::vector<ListedMonitor>& listed);

// The arguments of one xrandr run that replace the monitors defined before (those `listed` that
// are not the server's own) with `wanted`: the first takes the server's only output, `output`,
// so that no monitor spans the whole screen beside them. Empty where the monitors are so
// already.
std::vector<std::string> XrandrArguments(const std::vector<ListedMonitor>& listed,
                                         const std::vector<MonitorPlace>& wanted,
                                         std::string_view output);

}  // namespace monkey

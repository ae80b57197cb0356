/*
 * Answers placement questions from the X server's own monitor list first, falling back to Qt's
 * screens where the server reports no monitors.
 */
#include "platform/window_manager/primary_monitor.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "platform/xcb/monitors.h"

namespace window_manager {

QPoint primaryMonitorCorner() {
    if (const auto primary = platform::xcb::serverPrimaryMonitor()) return primary->topLeft();
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->geometry().topLeft() : QPoint();
}

bool fillsItsMonitor(const QRect& place) {
    if (const auto& monitors = platform::xcb::serverMonitors(); !monitors.empty()) {
        const auto under = std::find_if(monitors.begin(), monitors.end(), [&](const auto& m) {
            return m.place.contains(place.center());
        });
        // A centre that lies on no monitor, such as in a gap between two of them, is judged
        // against the server's primary monitor.
        const QRect monitor =
            under != monitors.end() ? under->place : *platform::xcb::serverPrimaryMonitor();
        // Only sizes are compared, so a 1920x1080 window anywhere on a 1920x1080 monitor counts as
        // filling it.
        return monitor.size() == place.size();
    }
    const QScreen* monitor = QGuiApplication::screenAt(place.center());
    if (!monitor) monitor = QGuiApplication::primaryScreen();
    return monitor && monitor->geometry().size() == place.size();
}

}  // namespace window_manager

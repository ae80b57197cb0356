/*
 * Tells where the primary monitor lies on the X screen, and whether a window's place is exactly
 * one monitor's.
 */
#include "platform/forms/primary_monitor.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace forms {

QPoint primaryMonitorCorner() {
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->geometry().topLeft() : QPoint();
}

bool coversAMonitor(const QRect& place) {
    // A window matches a monitor only when the rectangles are equal: a pixel off in any edge does
    // not count.
    const auto screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(),
                       [&](const QScreen* screen) { return screen->geometry() == place; });
}

}  // namespace forms

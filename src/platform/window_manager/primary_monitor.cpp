#include "platform/window_manager/primary_monitor.h"

#include <QGuiApplication>
#include <QScreen>

namespace window_manager {

QPoint primaryMonitorCorner() {
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->geometry().topLeft() : QPoint();
}

bool fillsItsMonitor(const QRect& place) {
    const QScreen* monitor = QGuiApplication::screenAt(place.center());
    if (!monitor) monitor = QGuiApplication::primaryScreen();
    return monitor && monitor->geometry().size() == place.size();
}

}  // namespace window_manager

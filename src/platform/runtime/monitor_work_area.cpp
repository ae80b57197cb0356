#include "platform/runtime/monitor_work_area.h"

#include <algorithm>

namespace platform {

PanelStrut PanelStrut::alongWholeEdges(int left, int right, int top, int bottom, QSize screen) {
    const int lastX = screen.width() - 1;
    const int lastY = screen.height() - 1;
    return {.left = left,
            .right = right,
            .top = top,
            .bottom = bottom,
            .leftStartY = 0,
            .leftEndY = lastY,
            .rightStartY = 0,
            .rightEndY = lastY,
            .topStartX = 0,
            .topEndX = lastX,
            .bottomStartX = 0,
            .bottomEndX = lastX};
}

QRect monitorWorkArea(const QRect& monitor, QSize screen, std::span<const PanelStrut> struts) {
    int left = monitor.left();
    int top = monitor.top();
    int right = monitor.right();
    int bottom = monitor.bottom();
    const auto reaches = [&](const QRect& strip) { return strip.intersects(monitor); };
    for (const PanelStrut& strut : struts) {
        if (strut.top > 0) {
            const QRect strip(QPoint(strut.topStartX, 0), QPoint(strut.topEndX, strut.top - 1));
            if (reaches(strip)) top = std::max(top, strip.bottom() + 1);
        }
        if (strut.bottom > 0) {
            const QRect strip(QPoint(strut.bottomStartX, screen.height() - strut.bottom),
                              QPoint(strut.bottomEndX, screen.height() - 1));
            if (reaches(strip)) bottom = std::min(bottom, strip.top() - 1);
        }
        if (strut.left > 0) {
            const QRect strip(QPoint(0, strut.leftStartY), QPoint(strut.left - 1, strut.leftEndY));
            if (reaches(strip)) left = std::max(left, strip.right() + 1);
        }
        if (strut.right > 0) {
            const QRect strip(QPoint(screen.width() - strut.right, strut.rightStartY),
                              QPoint(screen.width() - 1, strut.rightEndY));
            if (reaches(strip)) right = std::min(right, strip.left() - 1);
        }
    }
    const QRect free(QPoint(left, top), QPoint(right, bottom));
    return free.isEmpty() ? monitor : free;
}

}  // namespace platform

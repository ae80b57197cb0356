/*
 * Works out the part of one monitor that dock windows leave free from the strips they reserve.
 * alongWholeEdges builds the full-edge form of a strut. monitorWorkArea turns each side's strip
 * into a rectangle, reckoned first on the whole X screen and then on the monitor's own edge. Each
 * strip that reaches the monitor pulls the monitor's edge on that side past it.
 */
#include "platform/runtime/monitor_work_area.h"

#include <algorithm>

namespace platform {

// Spans are inclusive and run to the last pixel, so a 1920x1080 screen gives top and bottom strips
// 0..1919 and side strips 0..1079.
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

namespace {

enum class Side { Left, Right, Top, Bottom };

// The strip `thickness` pixels deep along `side` of `area`, from `start` to `end` along it.
QRect stripAlong(const QRect& area, Side side, int thickness, int start, int end) {
    switch (side) {
        case Side::Left:
            return {QPoint(area.left(), start), QPoint(area.left() + thickness - 1, end)};
        case Side::Right:
            // Right and bottom strips end on the area's last pixel: thickness 30 with right() 1919
            // starts at 1890.
            return {QPoint(area.right() + 1 - thickness, start), QPoint(area.right(), end)};
        case Side::Top:
            return {QPoint(start, area.top()), QPoint(end, area.top() + thickness - 1)};
        case Side::Bottom:
            break;
    }
    // Bottom is handled after the switch so that every path returns a rectangle.
    return {QPoint(start, area.bottom() + 1 - thickness), QPoint(end, area.bottom())};
}

}  // namespace

QRect monitorWorkArea(const QRect& monitor, QSize screen, std::span<const PanelStrut> struts) {
    const QRect whole(QPoint(), screen);
    int left = monitor.left();
    int top = monitor.top();
    int right = monitor.right();
    int bottom = monitor.bottom();
    for (const PanelStrut& strut : struts) {
        const struct {
            Side side;
            int thickness, start, end;
        } strips[] = {{Side::Left, strut.left, strut.leftStartY, strut.leftEndY},
                      {Side::Right, strut.right, strut.rightStartY, strut.rightEndY},
                      {Side::Top, strut.top, strut.topStartX, strut.topEndX},
                      {Side::Bottom, strut.bottom, strut.bottomStartX, strut.bottomEndX}};
        for (const auto& at : strips) {
            // A thickness of zero or less reserves nothing on that side.
            if (at.thickness <= 0) continue;
            QRect strip = stripAlong(whole, at.side, at.thickness, at.start, at.end);
            if (!strip.intersects(monitor)) {
                strip = stripAlong(monitor, at.side, at.thickness, at.start, at.end);
                // The monitor-edge reading counts only where the dock's window overlaps the strip,
                // so an empty, unknown window never counts here.
                if (!strip.intersects(monitor) || !strut.window.intersects(strip)) continue;
            }
            switch (at.side) {
                case Side::Left:
                    // Edges only move inward, so several docks on one side keep the deepest strip:
                    // a left strip ending at x 39 sets left to 40.
                    left = std::max(left, strip.right() + 1);
                    break;
                case Side::Right:
                    right = std::min(right, strip.left() - 1);
                    break;
                case Side::Top:
                    top = std::max(top, strip.bottom() + 1);
                    break;
                case Side::Bottom:
                    bottom = std::min(bottom, strip.top() - 1);
                    break;
            }
        }
    }
    const QRect free(QPoint(left, top), QPoint(right, bottom));
    // Where strips cross, for example left past right, the rectangle is empty and the whole
    // monitor is returned.
    return free.isEmpty() ? monitor : free;
}

}  // namespace platform

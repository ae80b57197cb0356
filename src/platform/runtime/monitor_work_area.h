#pragma once

#include <QRect>
#include <QSize>
#include <span>

namespace platform {

// What a dock window reserves along the X screen's edges (_NET_WM_STRUT_PARTIAL): a strip as
// thick as `top` along the top edge of the whole X screen, and so on, each over the stretch its
// start and end name (inclusive). A dock that gives only _NET_WM_STRUT reserves its strips
// along the whole edge.
struct PanelStrut {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    int leftStartY = 0;
    int leftEndY = 0;
    int rightStartY = 0;
    int rightEndY = 0;
    int topStartX = 0;
    int topEndX = 0;
    int bottomStartX = 0;
    int bottomEndX = 0;

    // The strips of _NET_WM_STRUT, along whole edges of an X screen of `screen`'s size.
    static PanelStrut alongWholeEdges(int left, int right, int top, int bottom, QSize screen);
};

// What the docks leave for windows on one monitor (`monitor`, on an X screen of `screen`'s
// size): each strip that reaches into the monitor moves the monitor's edge on its side past it;
// strips on other monitors leave it alone. Where the strips leave nothing, the whole monitor.
QRect monitorWorkArea(const QRect& monitor, QSize screen, std::span<const PanelStrut> struts);

}  // namespace platform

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
    // Where the dock's own window lies on the X screen; empty where unknown.
    QRect window{};

    // The strips of _NET_WM_STRUT, along whole edges of an X screen of `screen`'s size.
    static PanelStrut alongWholeEdges(int left, int right, int top, int bottom, QSize screen);
};

// What the docks leave for windows on one monitor (`monitor`, on an X screen of `screen`'s
// size): each strip that reaches into the monitor moves the monitor's edge on its side past it;
// strips on other monitors leave it alone. A strip that reaches no monitor while the dock's
// window lies along the monitor's edge was reckoned from that edge, not the X screen's (Xfce's
// panel does so where its monitor does not reach the screen's edge). Where the strips leave
// nothing, the whole monitor.
QRect monitorWorkArea(const QRect& monitor, QSize screen, std::span<const PanelStrut> struts);

}  // namespace platform

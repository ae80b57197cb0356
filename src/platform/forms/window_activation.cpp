#include "platform/forms/window_activation.h"

#include <QWindow>

#include "platform/forms/window_states.h"

namespace forms {

namespace {

// Whether the window manager may focus the window as it maps it. Qt says "do not focus on map"
// (EWMH's _NET_WM_USER_TIME of 0) for a widget with Qt::WA_ShowWithoutActivating only as it
// makes the native window, and ours keep theirs from load to unload; at every map Qt's X11
// plugin reads the native window's own flag instead, which is set as well.
void setFocusOnMap(QWidget& window, bool focus) {
    window.setAttribute(Qt::WA_ShowWithoutActivating, !focus);
    if (QWindow* native = window.windowHandle()) {
        native->setProperty("_q_showWithoutActivating", !focus);
    }
}

// A window manager forgets a withdrawn window's states, possibly only after the window is
// mapped again: they are told before the map and once more after it.
void skipTaskbar(QWidget& window) {
    setWindowManagerStates(window, {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"},
                           true);
}

}  // namespace

void mapWindow(QWidget& window, MapRequest request) {
    setFocusOnMap(window, request.takesKeys);
    if (request.tooltipLike) skipTaskbar(window);
    window.show();
    if (request.tooltipLike) skipTaskbar(window);
}

}  // namespace forms

#pragma once

#include <QWidget>
#include <cstdint>

namespace forms {

// How one of our top-level windows comes onto the screen.
struct MapRequest {
    // Whether the window manager may give it the keys as it maps it. A window that comes up by
    // itself leaves them with the window that has them.
    bool takesKeys = true;
    // A window that passes like a tooltip: no entry of its own in a taskbar or pager (a
    // window's role, the same at every map).
    bool tooltipLike = false;
    // The native window it belongs to on the screen (0: none), which the window manager keeps
    // it above.
    quintptr owner = 0;
};

// Maps (shows) the window as asked.
void mapWindow(QWidget& window, MapRequest request);

// The window's `changedProperty` (an atom) changed. Where that is its window-manager states and
// they mark it as demanding attention, the window manager is asked to drop the mark, for a
// window that came up without the keys: it came to be seen, not to call the player. Managers
// mark such windows themselves, as they refused them the focus asked not to be given: KWin
// every window mapped with "do not focus" (a _NET_WM_USER_TIME of 0), mutter one it maps
// beneath a window that stays above (the information card under the score sheet that has the
// keys) unless the window with the keys owns it, and an owner would stack it above itself.
void keepFromDemandingAttention(QWidget& window, std::uint32_t changedProperty);

}  // namespace forms

#pragma once

// Internal to the window manager library: what the running window manager does that the
// program's requests must go by, learned once per X connection and kept in this one record.

#include <string>

namespace window_manager {

struct ManagerWays {
    enum class Kind { Other, I3, Sway, Xfwm4, Marco };
    Kind kind = Kind::Other;
    // Where sway takes its commands (i3's protocol); empty under any other manager.
    std::string swaySocket;

    // Whether it minimises a window the program asks it to: i3 and sway minimise nothing (their
    // scratchpad takes a window away instead).
    bool minimises() const { return kind != Kind::I3 && kind != Kind::Sway; }
    // Whether it may map a window without the keys the window asks for at its map, preventing
    // focus stealing: i3 and sway give them whenever asked.
    bool mayMapWithoutTheKeysAsked() const { return kind != Kind::I3 && kind != Kind::Sway; }
    // i3 stacks its floating windows by the keys alone, and puts a borderless window it maps
    // where its title bar would have begun.
    bool isI3() const { return kind == Kind::I3; }
    // xfwm4 lifts a full-screen window over the panels only as it takes the state with the keys.
    bool liftsFullScreenOverPanelsOnlyWithTheKeys() const { return kind == Kind::Xfwm4; }
    // marco keeps a full-screen window with the keys above every other window but its dialogs.
    bool keepsOnlyDialogsAboveAFullScreenWindow() const { return kind == Kind::Marco; }
};

// The ways of the manager that announces itself as `announcedName` (EWMH's _NET_WM_NAME of its
// check window; empty where none does), with sway's socket as the environment names it
// (SWAYSOCK). sway is the manager only where its XWayland's own manager runs the display: an X
// server started from a terminal of a sway session inherits the variable, not sway.
ManagerWays managerWaysOf(const std::string& announcedName, const std::string& swaySocket);

// The ways of the manager of the toolkit's X display, learned at the first ask on each
// connection: a session's manager is not replaced while the player's game lasts. Without an X
// display, those of no manager in particular.
const ManagerWays& toolkitManagerWays();

}  // namespace window_manager

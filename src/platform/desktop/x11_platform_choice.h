#pragma once

#include <string>
#include <vector>

namespace platform {

// The programs are X11 programs on every desktop: their windows talk to each other by X11
// window messages, and they stack and blend their windows through the X server. Where the
// player names no Qt platform (no QT_QPA_PLATFORM, no -platform argument), Qt is given xcb, also
// on a Wayland session, whose XWayland serves it; a platform the player names is kept.
//
// The choice is an argument of this program's own ("-platform xcb", which Qt takes out of the
// arguments it hands on), not QT_QPA_PLATFORM in the environment: every program started from
// here (the client from the hall, the player's browser, the music box) inherits the environment
// and would be made an X11 program too.
class X11PlatformChoice {
  public:
    X11PlatformChoice(int argc, char** argv);
    X11PlatformChoice(const X11PlatformChoice&) = delete;
    X11PlatformChoice& operator=(const X11PlatformChoice&) = delete;

    // The arguments for QApplication, which keeps both for its whole life.
    int& argc() { return argc_; }
    char** argv() { return pointers_.data(); }

    // Whether an X server answered on the display Qt's xcb would open.
    bool displayReachable() const { return reachable_; }
    // Whether the player named a platform, and whether Qt runs on xcb (given here or named).
    bool namedByPlayer() const { return namedByPlayer_; }
    bool onX11() const { return onX11_; }
    // The player's words for an unreachable display: which one, and what it means.
    std::string unreachableDisplay() const;

  private:
    std::vector<std::string> arguments_;
    std::vector<char*> pointers_;
    int argc_ = 0;
    std::string display_;
    bool reachable_ = false;
    bool namedByPlayer_ = false;
    bool onX11_ = false;
};

}  // namespace platform

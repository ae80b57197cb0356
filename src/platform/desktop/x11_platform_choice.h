#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The programs are X11 programs on every desktop: their windows talk to each other by X11
// window messages, and they stack and blend their windows through the X server. The player's
// Qt platform is read as Qt reads it (QT_QPA_PLATFORM, which a -platform argument overrides: a
// list separated by ';' of names in any case, each with options after ':'). Where the player
// names none, or names xcb anywhere in the list, and an X server answers, Qt is given xcb, also
// on a Wayland session, whose XWayland serves it: Qt would otherwise take the list's first
// platform it can load, Wayland's on many desktops. A list without xcb stays the player's.
//
// The choice is an argument of this program's own ("-platform xcb", which Qt takes out of the
// arguments it hands on), not QT_QPA_PLATFORM in the environment: every program started from
// here (the client from the hall, the player's browser, the music box) inherits the environment
// and would be made an X11 program too.
class X11PlatformChoice {
  public:
    enum class Outcome {
        X11,                // Qt runs on xcb, on a display that answered
        NoXDisplay,         // X11 is the platform, but no X server answers: nothing can run
        WithoutX11Windows,  // the player's platform (wayland, offscreen) shows no X11 windows
    };

    X11PlatformChoice(int argc, char** argv);
    X11PlatformChoice(const X11PlatformChoice&) = delete;
    X11PlatformChoice& operator=(const X11PlatformChoice&) = delete;

    // The arguments for QApplication, which keeps both for its whole life.
    int& argc() { return argc_; }
    char** argv() { return pointers_.data(); }

    Outcome outcome() const { return outcome_; }
    // The display Qt's xcb opens: the one -display names, else DISPLAY (empty where unset).
    const std::string& display() const { return display_; }

    // The player's words for an unreachable display: which one, and what it means.
    std::string unreachableDisplaySentence() const;
    // Where no X server answers nothing of the program can run (Qt would end it with a crash
    // of its own): the player is told why on standard error, after the program's name, and
    // main returns the status given. None where an X server answers.
    std::optional<int> exitStatusWithoutDisplay(std::string_view program) const;
    // The player's words for a platform without X11 windows: which platform and where it was
    // named, that `consequence` follows (what the program cannot do there) and what to change.
    std::string withoutX11WindowsSentence(std::string_view consequence) const;

  private:
    std::vector<std::string> arguments_;
    std::vector<char*> pointers_;
    int argc_ = 0;
    std::string display_;
    std::string named_;
    bool namedByArgument_ = false;
    Outcome outcome_ = Outcome::NoXDisplay;
};

}  // namespace platform

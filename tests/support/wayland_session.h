#pragma once

#include <sys/types.h>

#include <QByteArray>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "support/child_process.h"
#include "support/scoped_environment.h"

namespace support {

// A player's Wayland session on a test's private runtime folder, headless: GNOME's compositor
// mutter (a virtual monitor of 1280 x 1024, in a D-Bus session of its own), KDE Plasma's KWin
// (the same, run from a copy of its program: the installed one carries a file capability a
// container may refuse), weston or the tiling sway (as an unprivileged user in a user namespace
// of its own: it refuses to run as root), each of which starts XWayland and manages its X
// windows with its own window manager (mutter, KWin and sway keep the EWMH client lists; weston
// puts every window into a frame of its own and keeps none).
// The test's own process joins the session as a program of it does: DISPLAY and XAUTHORITY
// name its X display for the object's life. Stopped with the object.
// MutterNested is GNOME's compositor in a window of another X display (`mutter --nested`, an
// output of 1280 x 1024 at the window's corner), where the screen's pixels the player sees can
// be read, which XWayland shows no X program.
class WaylandSession {
  public:
    enum class Kind { Mutter, Weston, MutterNested, KWin, Sway };

    // The Debian package of the first program the session lacks (the compositor, XWayland, Qt's
    // Wayland platform), or nullopt when everything is there.
    static std::optional<std::string> missingPackage(Kind kind);

    // Starts the compositor with a runtime folder of its own as XDG_RUNTIME_DIR (private, and
    // short: a socket's path holds at most 107 bytes) and waits until XWayland answers and its
    // window manager has taken the screen. `hostDisplay`: the X display a nested compositor's
    // window goes to.
    explicit WaylandSession(Kind kind, const std::string& hostDisplay = {});
    ~WaylandSession();
    WaylandSession(const WaylandSession&) = delete;
    WaylandSession& operator=(const WaylandSession&) = delete;

    bool running() const { return pid_ > 0 && problem_.empty(); }
    const std::string& problem() const { return problem_; }
    const std::string& display() const { return display_; }

    // What the session gives the programs started in it, as GNOME sets it: XDG_SESSION_TYPE,
    // WAYLAND_DISPLAY, DISPLAY, XAUTHORITY (where the X display wants one), XDG_RUNTIME_DIR.
    const std::map<std::string, std::string>& programVariables() const { return variables_; }

  private:
    bool awaitDisplay();
    void stop();

    Kind kind_;
    OutputCapture output_;
    pid_t pid_ = -1;
    std::filesystem::path runtimeFolder_;
    std::string display_;
    std::string problem_;
    std::map<std::string, std::string> variables_;
    ScopedEnvironment joined_;
};

}  // namespace support

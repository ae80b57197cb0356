#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

struct _XDisplay;

namespace support {

// Whether a window manager has named itself on the display's root window, as EWMH asks.
bool WindowManagerAnnounced(_XDisplay* display);

// The window manager of a player's desktop (openbox, GNOME's mutter, Xfce's xfwm4, KDE Plasma's
// KWin or the tiling i3, from Debian) on a test's private X server: it decorates, places,
// focuses, activates and restacks windows as a person's desktop does, which no test of the real
// program saw while the program was alone on its screen. Each stacks differently a window mapped
// without the keys and a borderless window the size of the screen. Started with its own default
// configuration (i3 with a small one of the test's own: no bar, tiling and floating as i3 comes),
// without a session manager (mutter, xfwm4 and KWin in a D-Bus session of their own, which they
// need); stopped with the object. mutter and KWin composite the screen as they do on a desktop
// (KWin through OpenGL, which Mesa's software rendering gives on Xvfb), and are in once they
// own the compositing selection too.
// The whole desktops that come with a manager run as a player's session does, each in a home,
// a runtime folder and a D-Bus session of its own: i3 as Debian ships it (/etc/i3/config, as
// i3's first-start wizard copies it: i3bar along the screen's bottom, fed by i3status), GNOME
// Shell on X11 (which also wants a system bus: a private one), and the desktops whose real panel
// reserves a strip of the screen (MATE, Xfce, openbox with tint2), in once the panel's strip has
// left the work area.
class DesktopWindowManager {
  public:
    enum class Kind {
        Openbox,
        Mutter,
        Xfwm4,
        KWin,
        I3,
        // Whole desktops in a home of their own.
        I3AsShipped,
        GnomeShell,
        // MATE: marco compositing (as MATE's settings have it where the screen can), with
        // mate-panel's default top and bottom panels.
        Mate,
        // Xfce: xfwm4 compositing, with one xfce4-panel along the bottom or the top edge.
        XfceBottomPanel,
        XfceTopPanel,
        // Xfce as Debian ships it: xfce4-panel with its default layout (the system's, as the
        // panel's first start takes it), the panel along the top and the dock along the bottom,
        // which hides itself where a window would cover it.
        XfceAsShipped,
        // openbox with tint2's default bottom panel.
        OpenboxTint2,
        // LXDE: openbox with LXDE's configuration and lxpanel's LXDE profile (its bottom
        // panel), as LXDE's session starts them.
        Lxde,
    };

    // The program on PATH, if installed (for all but openbox, dbus-run-session too).
    static std::optional<std::string> findExecutable(Kind kind = Kind::Openbox);
    // Its Debian package, for the message of a test skipped without it.
    static const char* packageOf(Kind kind);

    // Starts it on `display` and waits until it has taken the screen (it names itself on the
    // root window, as EWMH asks).
    explicit DesktopWindowManager(const std::string& display, Kind kind = Kind::Openbox);
    ~DesktopWindowManager();
    DesktopWindowManager(const DesktopWindowManager&) = delete;
    DesktopWindowManager& operator=(const DesktopWindowManager&) = delete;

    bool running() const { return pid_ > 0 && problem_.empty(); }
    // Why it did not start.
    const std::string& problem() const { return problem_; }
    // Whether it is still there (a manager that crashed leaves the windows unmanaged).
    bool alive();
    // Holds the manager still (SIGSTOP), as a manager busy or stopped between two steps of taking
    // a window in leaves it, until release(); its end releases it too.
    void hold();
    void release();

  private:
    void stop();
    void signalAll(int signal);
    // The private home of a whole desktop (with the settings it starts from), and the system
    // bus GNOME Shell asks: the variables that point the manager at them. Empty with `problem_`
    // set when they could not be made.
    std::vector<std::string> prepareSession(const std::string& display);

    Kind kind_;
    pid_t pid_ = -1;
    // The configuration file written for the manager (i3), removed at its end.
    std::string configFile_;
    // A whole desktop's home (removed at its end) and its private system bus.
    std::string home_;
    pid_t systemBus_ = -1;
    std::string problem_;
};

}  // namespace support

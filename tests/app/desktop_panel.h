#pragma once

// A desktop's real panel beside the test's window manager, as a person's session starts it: tint2
// or Xfce's xfce4-panel from Debian, along the top or the bottom edge of the primary monitor, so
// many pixels thick, from settings the test writes in a home of the panel's own, in a D-Bus
// session of its own. It reserves its strip of the screen (_NET_WM_STRUT_PARTIAL) as it shows;
// stopped with the object.
#include <sys/types.h>

#include <optional>
#include <string>

namespace app_test {

class XScreen;

class DesktopPanel {
  public:
    enum class Program { Tint2, XfcePanel };
    enum class Edge { Top, Bottom };

    // The program on PATH (and dbus-run-session), if installed.
    static std::optional<std::string> findExecutable(Program program);
    // Its Debian package, for the message of a test skipped without it.
    static const char* packageOf(Program program);

    // Starts it on `display` and waits until the window manager has left its strip out of the
    // work area.
    DesktopPanel(const std::string& display, Program program, Edge edge, int thickness);
    ~DesktopPanel();
    DesktopPanel(const DesktopPanel&) = delete;
    DesktopPanel& operator=(const DesktopPanel&) = delete;

    bool running() const { return pid_ > 0 && problem_.empty(); }
    // Why it did not start.
    const std::string& problem() const { return problem_; }

  private:
    void stop();

    pid_t pid_ = -1;
    std::string home_;
    std::string problem_;
};

// Whether the window manager names a work area that leaves a strip along `edge` of the X screen
// out: a panel there has shown and the manager took it in.
bool WorkAreaLeavesOut(const XScreen& screen, DesktopPanel::Edge edge);

}  // namespace app_test

#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace support {

// The window manager of a player's desktop (openbox, from Debian) on a test's private X server:
// it decorates, places, focuses, activates and restacks windows as a person's desktop does,
// which no test of the real program saw while the program was alone on its screen. Started with
// its own default configuration, without a session manager; stopped with the object.
class DesktopWindowManager {
  public:
    // The openbox program on PATH, if installed.
    static std::optional<std::string> findExecutable();

    // Starts it on `display` and waits until it has taken the screen (it names itself on the
    // root window, as EWMH asks).
    explicit DesktopWindowManager(const std::string& display);
    ~DesktopWindowManager();
    DesktopWindowManager(const DesktopWindowManager&) = delete;
    DesktopWindowManager& operator=(const DesktopWindowManager&) = delete;

    bool running() const { return pid_ > 0 && problem_.empty(); }
    // Why it did not start.
    const std::string& problem() const { return problem_; }
    // Whether it is still there (a manager that crashed leaves the windows unmanaged).
    bool alive();

  private:
    void stop();

    pid_t pid_ = -1;
    std::string problem_;
};

}  // namespace support

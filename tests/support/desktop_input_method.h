#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/child_process.h"

namespace support {

// The desktop's input method on a test's private X server: Debian's fcitx5 with its pinyin
// (fcitx5-chinese-addons), which a Qt 6 program reaches through fcitx5-frontend-qt6. It runs
// in a D-Bus session of its own with a configuration of its own under `folder`: pinyin is the
// one input method of its group, so it composes from the first key; the rest is as fcitx5 sets
// it by default. Stopped with the object.
class DesktopInputMethod {
  public:
    // What is not installed for it, in words for a skipped test; nullopt when all is.
    static std::optional<std::string> missing();

    // Starts it on `display` and waits until its pinyin is loaded and it answers on its bus.
    DesktopInputMethod(const std::string& display, const std::filesystem::path& folder);
    ~DesktopInputMethod();
    DesktopInputMethod(const DesktopInputMethod&) = delete;
    DesktopInputMethod& operator=(const DesktopInputMethod&) = delete;

    bool running() const { return fcitx_ > 0 && problem_.empty(); }
    // Why it did not start.
    const std::string& problem() const { return problem_; }
    // The variables a Qt program is started with to type through it.
    std::vector<std::pair<std::string, std::string>> environment() const;

  private:
    bool startBus();
    // Whether fcitx5 answers on the bus (fcitx5-remote names its group of input methods).
    bool answers() const;
    void stop();

    OutputCapture busOutput_;
    OutputCapture output_;
    pid_t bus_ = -1;
    pid_t fcitx_ = -1;
    std::string address_;
    std::string problem_;
};

}  // namespace support

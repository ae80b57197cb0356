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
// it by default, but for the width of punctuation typed after a letter or digit (half, by
// default: the key goes to the program as it is, where otherwise fcitx5 commits a full-width
// mark, "，" for a comma). Stopped with the object.
class DesktopInputMethod {
  public:
    // What is not installed for it, in words for a skipped test; nullopt when all is.
    static std::optional<std::string> missing();

    // Starts it on `display` and waits until its pinyin is loaded and it answers on its bus.
    DesktopInputMethod(const std::string& display, const std::filesystem::path& folder,
                       bool halfWidthPunctuationAfterLetters = true);
    ~DesktopInputMethod();
    DesktopInputMethod(const DesktopInputMethod&) = delete;
    DesktopInputMethod& operator=(const DesktopInputMethod&) = delete;

    bool running() const { return fcitx_ > 0 && problem_.empty(); }
    // Why it did not start.
    const std::string& problem() const { return problem_; }
    // The input method the focused program's input context uses now: "pinyin" while a text
    // box has the keys, "keyboard-us" while the program's focus takes no input method.
    std::string currentInputMethod() const;
    // The variables a Qt program is started with to type through it.
    std::vector<std::pair<std::string, std::string>> environment() const;

  private:
    bool startBus();
    // Whether fcitx5 answers on the bus (fcitx5-remote names its group of input methods).
    bool answers() const;
    // What fcitx5-remote answers with `option` (its last line end cut), or nothing.
    std::string remote(const std::string& option) const;
    void stop();

    OutputCapture busOutput_;
    OutputCapture output_;
    pid_t bus_ = -1;
    pid_t fcitx_ = -1;
    std::string address_;
    std::string problem_;
};

}  // namespace support

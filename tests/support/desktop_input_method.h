#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/child_process.h"

namespace support {

// The desktop's input method on a test's private X server, with its pinyin, which a Qt 6 program
// reaches through the input method's front end:
// - fcitx5 (fcitx5-chinese-addons' pinyin, fcitx5-frontend-qt6). Pinyin is the one input method
//   of its group, so it composes from the first key; the rest is as fcitx5 sets it by default,
//   but for the width of punctuation typed after a letter or digit (half, by default: the key
//   goes to the program as it is, where otherwise fcitx5 commits a full-width mark, "，" for a
//   comma).
// - IBus (ibus-libpinyin as its engine for every program, Qt's own IBus front end), its settings
//   kept in memory: as IBus and the engine set them by default.
// Each runs in a D-Bus session of its own with a configuration of its own under `folder`.
// Stopped with the object.
enum class InputMethodKind { Fcitx5, IBus };

class DesktopInputMethod {
  public:
    // What is not installed for it, in words for a skipped test; nullopt when all is.
    static std::optional<std::string> missing(InputMethodKind kind = InputMethodKind::Fcitx5);

    // Starts it on `display` and waits until its pinyin is loaded and it answers on its bus.
    // `halfWidthPunctuationAfterLetters` is fcitx5's.
    DesktopInputMethod(const std::string& display, const std::filesystem::path& folder,
                       bool halfWidthPunctuationAfterLetters = true,
                       InputMethodKind kind = InputMethodKind::Fcitx5);
    ~DesktopInputMethod();
    DesktopInputMethod(const DesktopInputMethod&) = delete;
    DesktopInputMethod& operator=(const DesktopInputMethod&) = delete;

    bool running() const { return daemon_ > 0 && problem_.empty(); }
    // Why it did not start.
    const std::string& problem() const { return problem_; }
    // The input method the focused program's input context uses now: "pinyin" while a text
    // box has the keys, "keyboard-us" while the program's focus takes no input method (fcitx5);
    // IBus's engine serves every program alike: "pinyin" once it is the engine.
    std::string currentInputMethod() const;
    // The variables a Qt program is started with to type through it.
    std::vector<std::pair<std::string, std::string>> environment() const;

  private:
    bool startBus();
    void startFcitx5(const std::string& display, const std::filesystem::path& folder,
                     bool halfWidthPunctuationAfterLetters);
    void startIBus(const std::string& display, const std::filesystem::path& folder);
    // Whether fcitx5 answers on the bus (fcitx5-remote names its group of input methods).
    bool answers() const;
    // What `arguments` (a program on PATH and its options) answers, its last line end cut, or
    // nothing where it fails or hangs.
    std::string ask(const std::vector<std::string>& arguments,
                    const std::vector<std::string>& environment) const;
    // IBus's engine for every program, or nothing.
    std::string ibusEngine() const;
    void stop();

    InputMethodKind kind_;
    OutputCapture busOutput_;
    OutputCapture output_;
    pid_t bus_ = -1;
    pid_t daemon_ = -1;
    std::string address_;
    std::string ibusAddress_;
    std::string problem_;
};

}  // namespace support

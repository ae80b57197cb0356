#include "platform/desktop/x11_platform_choice.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

// Xlib's macros clash with other names: its header comes last.
#include <X11/Xlib.h>

namespace platform {

namespace {

// Qt reads its own options with one dash or two.
bool IsQtOption(std::string_view argument, std::string_view option) {
    if (argument.starts_with("--")) argument.remove_prefix(1);
    return argument.size() == option.size() + 1 && argument.front() == '-' &&
           argument.substr(1) == option;
}

std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool XServerAnswers(const std::string& display) {
    Display* connection = XOpenDisplay(display.empty() ? nullptr : display.c_str());
    if (!connection) return false;
    XCloseDisplay(connection);
    return true;
}

}  // namespace

X11PlatformChoice::X11PlatformChoice(int argc, char** argv) {
    std::string named = EnvironmentValue("QT_QPA_PLATFORM");
    display_ = EnvironmentValue("DISPLAY");
    for (int i = 0; i < argc; ++i) {
        arguments_.emplace_back(argv[i]);
        if (i + 1 >= argc) continue;
        if (IsQtOption(argv[i], "platform")) named = argv[i + 1];
        if (IsQtOption(argv[i], "display")) display_ = argv[i + 1];
    }
    reachable_ = XServerAnswers(display_);
    // The player's choice holds, with or without an X server; a choice of xcb is named first.
    const std::string_view chosen = std::string_view(named).substr(0, named.find(';'));
    if (named.empty() && reachable_) {
        arguments_.insert(arguments_.begin() + (arguments_.empty() ? 0 : 1), {"-platform", "xcb"});
    }
    namedByPlayer_ = !named.empty();
    onX11_ = chosen == "xcb" || (!namedByPlayer_ && reachable_);
    for (std::string& argument : arguments_) pointers_.push_back(argument.data());
    argc_ = static_cast<int>(pointers_.size());
    pointers_.push_back(nullptr);
}

std::string X11PlatformChoice::unreachableDisplay() const {
    const std::string shown = display_.empty() ? "DISPLAY is not set" : "display " + display_;
    return "no X display can be reached (" + shown +
           "): the game's programs are X11 programs, which a Wayland session runs through "
           "XWayland";
}

}  // namespace platform

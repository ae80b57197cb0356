#include "platform/desktop/x11_platform_choice.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <optional>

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

// The entries of a platform list, in Qt's order; empty ones name nothing.
std::vector<std::string_view> EntriesOf(std::string_view list) {
    std::vector<std::string_view> entries;
    while (!list.empty()) {
        const std::size_t end = std::min(list.find(';'), list.size());
        if (end > 0) entries.push_back(list.substr(0, end));
        list.remove_prefix(std::min(end + 1, list.size()));
    }
    return entries;
}

// An entry's platform name, before its options, in lower case: Qt compares names without
// regard to case.
std::string PlatformNameOf(std::string_view entry) {
    std::string name(entry.substr(0, entry.find(':')));
    std::ranges::transform(name, name.begin(),
                           [](unsigned char letter) { return char(std::tolower(letter)); });
    return name;
}

}  // namespace

X11PlatformChoice::X11PlatformChoice(int argc, char** argv) {
    named_ = EnvironmentValue("QT_QPA_PLATFORM");
    display_ = EnvironmentValue("DISPLAY");
    for (int i = 0; i < argc; ++i) arguments_.emplace_back(argv[i] ? argv[i] : "");
    // As Qt reads its options after the program's name: each takes the argument after it as
    // its value, and the last one given counts.
    std::optional<std::size_t> platformValue;
    for (std::size_t i = 1; i + 1 < arguments_.size(); ++i) {
        if (IsQtOption(arguments_[i], "platform")) {
            platformValue = ++i;
            named_ = arguments_[i];
            namedByArgument_ = true;
        } else if (IsQtOption(arguments_[i], "display")) {
            display_ = arguments_[++i];
        }
    }
    const std::vector<std::string_view> entries = EntriesOf(named_);
    const auto xcb = std::ranges::find_if(
        entries, [](std::string_view entry) { return PlatformNameOf(entry) == "xcb"; });
    if (!entries.empty() && xcb == entries.end()) {
        outcome_ = Outcome::WithoutX11Windows;
    } else if (!XServerAnswers(display_)) {
        outcome_ = Outcome::NoXDisplay;
    } else {
        outcome_ = Outcome::X11;
        // Qt takes the first entry it can load: a list that starts with xcb needs nothing
        // more. The player's options for xcb go with it.
        if (entries.empty() || xcb != entries.begin()) {
            const std::string given =
                xcb == entries.end() ? "xcb" : "xcb" + std::string(xcb->substr(3));
            // A -platform argument of the player's would override one put before it.
            if (platformValue) {
                arguments_[*platformValue] = given;
            } else {
                arguments_.insert(arguments_.begin() + (arguments_.empty() ? 0 : 1),
                                  {"-platform", given});
            }
        }
    }
    for (std::string& argument : arguments_) pointers_.push_back(argument.data());
    argc_ = static_cast<int>(pointers_.size());
    pointers_.push_back(nullptr);
}

std::string X11PlatformChoice::unreachableDisplaySentence() const {
    const std::string shown = display_.empty() ? "DISPLAY is not set" : "display " + display_;
    return "no X display can be reached (" + shown +
           "): the game's programs are X11 programs, which a Wayland session runs through "
           "XWayland";
}

std::optional<int> X11PlatformChoice::exitStatusWithoutDisplay(std::string_view program) const {
    if (outcome_ != Outcome::NoXDisplay) return std::nullopt;
    std::fprintf(stderr, "%.*s: %s.\n", int(program.size()), program.data(),
                 unreachableDisplaySentence().c_str());
    return 1;
}

std::string X11PlatformChoice::withoutX11WindowsSentence(std::string_view consequence) const {
    const std::string setting = namedByArgument_ ? "the -platform argument" : "QT_QPA_PLATFORM";
    std::string list = named_;
    while (list.ends_with(';')) list.pop_back();
    return "on the Qt platform \"" + named_ + "\" that " + setting +
           " names, which shows no X11 windows, " + std::string(consequence) + ": add xcb to " +
           setting + " (as in \"" + list + ";xcb\") or " +
           (namedByArgument_ ? "leave it out" : "unset it");
}

}  // namespace platform

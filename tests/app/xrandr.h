#pragma once

// xrandr run on a test's private X server: the monitors it defines there, as a player's display
// settings do, and the monitors it lists.
#include <QStringList>
#include <filesystem>
#include <string>

namespace app_test {

struct XrandrRun {
    bool installed = false;  // package x11-xserver-utils
    bool succeeded = false;
    std::string output;
    std::string problem;  // what it said where it did not succeed
};

// Runs xrandr with `arguments` on `display`, with the environment of a program of `folder`.
XrandrRun RunXrandr(const std::string& display, const std::filesystem::path& folder,
                    const QStringList& arguments);

}  // namespace app_test

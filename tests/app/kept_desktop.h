#pragma once

#include <memory>

#include "support/desktop_window_manager.h"
#include "support/xvfb_server.h"

namespace app_test {

// A private screen with its window manager, as one case leaves it for the next case of the
// same process that asks for the same desktop: a whole desktop takes seconds to come up, and a
// table of windows tried on it would start it once a row.
struct KeptDesktop {
    support::DesktopWindowManager::Kind kind{};
    bool withWindowManager = true;
    support::ScreenSize size;
    std::unique_ptr<support::XvfbServer> xvfb;
    std::unique_ptr<support::DesktopWindowManager> windowManager;
};

// The desktop kept for such a desktop, taken out of the keeping (none when another was kept,
// or the one kept has ended meanwhile: that one is stopped).
std::unique_ptr<KeptDesktop> TakeKeptDesktop(support::DesktopWindowManager::Kind kind,
                                             bool withWindowManager, support::ScreenSize size);
// Kept for the next case, in place of any kept before; stopped at the end of the process at the
// latest.
void KeepDesktop(std::unique_ptr<KeptDesktop> desktop);

}  // namespace app_test

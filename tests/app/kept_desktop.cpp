/*
 * Keeps at most one desktop in a function-static slot between test cases. A global test
 * environment empties the slot when the cases end, so the desktop stops before static destruction.
 */
#include "kept_desktop.h"

#include <gtest/gtest.h>

namespace app_test {
namespace {

std::unique_ptr<KeptDesktop>& Kept() {
    static std::unique_ptr<KeptDesktop> kept;
    return kept;
}

// Stops the kept desktop when the cases are over, before the process's own end.
class StopKeptDesktop : public ::testing::Environment {
  public:
    void TearDown() override { Kept().reset(); }
};

[[maybe_unused]] const auto* const kStopAtTheEnd =
    ::testing::AddGlobalTestEnvironment(std::make_unique<StopKeptDesktop>().release());

}  // namespace

std::unique_ptr<KeptDesktop> TakeKeptDesktop(support::DesktopWindowManager::Kind kind,
                                             bool withWindowManager, support::ScreenSize size) {
    // Moving out always empties the slot. On a mismatch or a dead server, the local pointer
    // destroys the desktop on return.
    std::unique_ptr<KeptDesktop> kept = std::move(Kept());
    if (!kept || kept->kind != kind || kept->withWindowManager != withWindowManager ||
        kept->size.width != size.width || kept->size.height != size.height) {
        return nullptr;
    }
    // Without a window manager, only the X server has to be running.
    const bool stillUp =
        kept->xvfb && kept->xvfb->running() &&
        (!withWindowManager || (kept->windowManager && kept->windowManager->running()));
    return stillUp ? std::move(kept) : nullptr;
}

void KeepDesktop(std::unique_ptr<KeptDesktop> desktop) {
    Kept() = std::move(desktop);
}

}  // namespace app_test

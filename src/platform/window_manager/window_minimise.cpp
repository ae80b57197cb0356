/*
 * Handles the minimise and restore of one window that follows its owner, and a scratchpad route
 * for managers that minimise nothing. A flag, set by minimiseWithOwner or mapped(true), lets only
 * those windows come back in restoreWithOwner. That restore tells the shared WindowArrival to drop
 * the attention mark. Moves through the scratchpad make the shared WindowPlacement treat the next
 * place as the manager's.
 */
#include "platform/window_manager/window_minimise.h"

#include "platform/window_manager/manager_ways.h"
#include "platform/window_manager/window_activation.h"

namespace window_manager {

WindowMinimise::WindowMinimise(QWidget& window, platform::Scheduler& scheduler,
                               WindowPlacement& placement, WindowArrival& arrival)
    : window_(window), placement_(placement), arrival_(arrival), scratchpad_(scheduler) {}

bool WindowMinimise::managerMinimises() {
    return toolkitManagerWays().minimises();
}

bool WindowMinimise::minimisedByManager() const {
    return window_manager::minimisedByManager(window_);
}

void WindowMinimise::mapped(bool minimised) {
    minimisedWithOwner_ = minimised;
}

void WindowMinimise::unmapped() {
    minimisedWithOwner_ = false;
}

void WindowMinimise::minimiseWithOwner() {
    // A hidden or already minimised window is left alone, so a later restore with the owner never
    // brings it back.
    if (!window_.isVisible() || window_.windowState() & Qt::WindowMinimized) return;
    minimisedWithOwner_ = true;
    window_.setWindowState(window_.windowState() | Qt::WindowMinimized);
}

bool WindowMinimise::restoreWithOwner() {
    // The exchange clears the flag on every call, so one minimise with the owner is answered by at
    // most one restore.
    if (!std::exchange(minimisedWithOwner_, false) || !window_.isVisible()) return false;
    if (!(window_.windowState() & Qt::WindowMinimized)) return false;
    // True asks the caller to withdraw the window and map it anew instead of changing its state;
    // the flag is already cleared.
    if (mappedWhileMarkedMinimised(window_)) return true;
    // Mapped again without the keys: a manager that marks such a window has the mark dropped
    // once it has mapped it.
    arrival_.mappedAgainWithoutKeys();
    window_.setWindowState(window_.windowState() & ~Qt::WindowMinimized);
    return false;
}

void WindowMinimise::minimiseToScratchpad(std::function<void()> refused) {
    scratchpad_.sendAway(window_.winId(), std::move(refused));
}

void WindowMinimise::restoreFromScratchpad(std::function<void()> shown, std::optional<QPoint> at) {
    if (!scratchpad_.away()) return;
    // Only i3 is given the corner; any other manager picks the place itself.
    scratchpad_.bringBack(window_.winId(), std::move(shown),
                          toolkitManagerWays().isI3() ? at : std::nullopt);
    // The manager shows it where it likes (i3 in the middle of the screen): placed anew.
    placement_.managerPlaces();
}

bool WindowMinimise::awayWhereMovesGoUnheard() const {
    return scratchpad_.away() && toolkitManagerWays().isI3();
}

bool WindowMinimise::broughtBackBy(const void* xcbEvent) {
    if (!scratchpad_.broughtBackBy(xcbEvent, window_.winId())) return false;
    broughtBack_ = true;
    placement_.managerPlaces();
    return true;
}

}  // namespace window_manager

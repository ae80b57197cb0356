#include "platform/window_manager/managed_window.h"

#include <xcb/xcb.h>

#include "platform/window_manager/manager_ways.h"
#include "platform/window_manager/window_stacking.h"
#include "platform/xcb/toolkit_connection.h"

namespace window_manager {

ManagedWindow::ManagedWindow(QWidget& window, platform::Scheduler& scheduler)
    : window_(window),
      scheduler_(scheduler),
      placement_(window, scheduler),
      scratchpad_(scheduler) {}

void ManagedWindow::setSize(QSize size) {
    if (window_.isVisible() && window_.size() != size) {
        // The same size asked again: the manager changed the window's (i3 as it ends the
        // full-screen state), and places it anew as it takes the size back.
        placement_.resized(sizeAsked_ == size);
    }
    sizeAsked_ = size;
    window_.setFixedSize(size);
}

bool ManagedWindow::managerMinimises() {
    return toolkitManagerWays().minimises();
}

void ManagedWindow::minimiseToScratchpad(std::function<void()> refused) {
    scratchpad_.sendAway(window_.winId(), std::move(refused));
}

void ManagedWindow::restoreFromScratchpad() {
    if (!scratchpad_.away()) return;
    scratchpad_.bringBack(window_.winId());
    // The manager shows it where it likes (i3 in the middle of the screen): placed anew.
    placement_.managerPlaces();
}

void ManagedWindow::map(MapRequest request, bool ownedForItsArrival) {
    ownedForItsArrival_ = ownedForItsArrival;
    mapped_ = request;
    owner_ = request.owner;
    toldOwner_ = request.owner;
    arrivingWithoutKeys_ = !request.takesKeys;
    arriving_ = true;
    minimisedWithOwner_ = request.minimised;
    placement_.managerPlaces();
    mapWindow(window_, request);
    stackingForgotten();
}

void ManagedWindow::stayAbove(bool above, bool beforeMap, quintptr ownerWhileAbove) {
    if (beforeMap) {
        stackedAbove_ = above;
        toldAbove_ = aboveAsked();
        setNativeStaysOnTop(window_, *toldAbove_);
        return;
    }
    if (stackedAbove_ == above) return;
    if (stackedAbove_.has_value()) {
        owner_ = ownerWhileAbove;
        ownedForItsArrival_ = false;
    }
    stackedAbove_ = above;
    // A window turned topmost and back at once (Windows' way to bring one forward) would be
    // restacked by the window manager for nothing: xfwm4 puts a full-screen window that loses
    // the state beneath the desktop's panels. The manager hears where the window ends up once
    // the program is done with it.
    if (std::exchange(stackingTellPending_, true)) return;
    scheduler_.post([this, alive = std::weak_ptr(alive_)] {
        if (!alive.expired()) tellStacking();
    });
}

void ManagedWindow::stackingForgotten() {
    stackedAbove_.reset();
    toldAbove_.reset();
}

void ManagedWindow::stayAboveWhileActive(bool above) {
    if (std::exchange(aboveWhileActive_, above) == above) {
        // xfwm4 lets the state go unseen as the full-screen window takes the keys back from a
        // window of its own: the next window that takes them would put it beneath the panels.
        // Asked anew (taken off and on: the manager holds it still), it holds again.
        if (above) {
            setNativeStaysOnTop(window_, false);
            setNativeStaysOnTop(window_, true);
            toldAbove_ = true;
        }
        return;
    }
    if (const std::optional<bool> asked = aboveAsked(); asked && toldAbove_ != asked) {
        setNativeStaysOnTop(window_, *asked);
        toldAbove_ = asked;
    }
}

std::optional<bool> ManagedWindow::aboveAsked() const {
    if (aboveWhileActive_) return true;
    return stackedAbove_;
}

void ManagedWindow::tellStacking() {
    stackingTellPending_ = false;
    if (const std::optional<bool> asked = aboveAsked(); asked && toldAbove_ != asked) {
        setNativeStaysOnTop(window_, *asked);
        toldAbove_ = asked;
    }
    if (toldOwner_ != owner_) {
        setNativeOwner(window_, owner_);
        toldOwner_ = owner_;
    }
}

void ManagedWindow::releaseFromOwner() {
    ownedForItsArrival_ = false;
    owner_ = 0;
    toldOwner_ = 0;
    setNativeOwner(window_, 0);
}

void ManagedWindow::minimiseWithOwner() {
    if (!window_.isVisible() || window_.windowState() & Qt::WindowMinimized) return;
    minimisedWithOwner_ = true;
    window_.setWindowState(window_.windowState() | Qt::WindowMinimized);
}

void ManagedWindow::unmap() {
    minimisedWithOwner_ = false;
    placement_.managerPlaces();
    window_.hide();
}

void ManagedWindow::restoreWithOwner() {
    if (!std::exchange(minimisedWithOwner_, false) || !window_.isVisible()) return;
    if (!(window_.windowState() & Qt::WindowMinimized)) return;
    if (mappedWhileMarkedMinimised(window_)) {
        mapAnew();
        return;
    }
    // Mapped again without the keys: a manager that marks such a window has the mark dropped
    // once it has mapped it.
    arrivingWithoutKeys_ = true;
    window_.setWindowState(window_.windowState() & ~Qt::WindowMinimized);
}

bool ManagedWindow::minimisedByManager() const {
    return window_manager::minimisedByManager(window_);
}

void ManagedWindow::activateOnceRestored() {
    activationPending_ = true;
    askServerTime(window_);
}

void ManagedWindow::mapAnew() {
    const std::optional<bool> above = stackedAbove_;
    // The toolkit's hide withdraws the window as ICCCM asks (an unmap, and the synthetic
    // notification to the root a manager needs for a window it holds minimised).
    window_.hide();
    MapRequest request = mapped_;
    request.takesKeys = false;
    request.owner = owner_;
    request.minimised = false;
    map(request, ownedForItsArrival_);
    // The toolkit's map dropped the stacking it does not know of.
    if (above) stayAbove(*above, false, owner_);
}

bool ManagedWindow::nativeEvent(const QByteArray& eventType, void* message) {
    if (eventType != "xcb_generic_event_t") return false;
    if (activationPending_) {
        if (const auto time = serverTimeOf(window_, message)) {
            activationPending_ = false;
            // Minimised or hidden again meanwhile, it stays so.
            if (window_.isVisible() && !(window_.windowState() & Qt::WindowMinimized)) {
                askActivation(window_, *time);
            }
            return false;
        }
    }
    if (scratchpad_.broughtBackBy(message, window_.winId())) {
        broughtBack_ = true;
        placement_.managerPlaces();
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_MAP_NOTIFY) return false;
    arriving_ = false;
    if (std::exchange(arrivingWithoutKeys_, false)) dropAttentionMarkOfArrival(window_);
    return true;
}

}  // namespace window_manager

#include "platform/window_manager/managed_window.h"

#include <xcb/xcb.h>

#include "platform/window_manager/manager_name.h"
#include "platform/window_manager/owned_stacking.h"
#include "platform/window_manager/sway_commands.h"
#include "platform/window_manager/sway_placement.h"
#include "platform/window_manager/window_stacking.h"
#include "platform/xcb/toolkit_connection.h"

namespace window_manager {

ManagedWindow::ManagedWindow(QWidget& window, platform::Scheduler& scheduler)
    : window_(window), scheduler_(scheduler), scratchpad_(scheduler) {}

void ManagedWindow::setSize(QSize size) {
    if (window_.isVisible() && window_.size() != size) placeTold_.reset();
    window_.setFixedSize(size);
}

void ManagedWindow::placedAt(QPoint at) {
    if (placeTold_ == at) return;
    const bool justMapped = !placeTold_;
    placeTold_ = at;
    placeUnderSway(window_.winId(), at);
    // i3 carries out a move of a window it shows exactly; only its first placing is off.
    i3Placing_.reset();
    if (justMapped && toolkitScreenManagedByI3()) i3Placing_ = I3Placing{at, 3};
}

void ManagedWindow::placeBeforeMap(QPoint at, std::function<void()> mapNow) {
    if (!swayPlacesOurWindows()) {
        mapNow();
        return;
    }
    placeUnderSwayBeforeMap(window_.winId(), at, std::move(mapNow));
}

bool ManagedWindow::movedByManagerAlone() const {
    return window_.isVisible() && swayPlacesOurWindows();
}

bool ManagedWindow::movedWhilePlaced(QPoint at) {
    if (placingUnderSway(platform::xcb::xWindowNow(window_), at)) return true;
    if (!i3Placing_) return false;
    if (at == i3Placing_->at) {
        i3Placing_.reset();
        return true;
    }
    if (i3Placing_->asksLeft-- == 0) {
        i3Placing_.reset();
        return false;
    }
    // Asked again once the report is handled, as a move of the shown window.
    scheduler_.post([this, alive = std::weak_ptr(alive_), at = i3Placing_->at] {
        if (!alive.expired() && window_.isVisible()) window_.move(at);
    });
    return true;
}

bool ManagedWindow::managerMinimises() {
    return !toolkitScreenManagedByI3() && swaySocketForOurWindows().empty();
}

void ManagedWindow::minimiseToScratchpad(std::function<void()> refused) {
    scratchpad_.sendAway(window_.winId(), std::move(refused));
}

void ManagedWindow::restoreFromScratchpad() {
    if (!scratchpad_.away()) return;
    scratchpad_.bringBack(window_.winId());
    // The manager shows it where it likes (i3 in the middle of the screen): placed anew.
    placeTold_.reset();
}

void ManagedWindow::map(MapRequest request, bool ownedForItsArrival) {
    ownedForItsArrival_ = ownedForItsArrival;
    mapped_ = request;
    owner_ = request.owner;
    toldOwner_ = request.owner;
    arrivingWithoutKeys_ = !request.takesKeys;
    arriving_ = true;
    minimisedWithOwner_ = request.minimised;
    placeTold_.reset();
    // i3 frames and stacks the window as the program may sleep (the table's closing does).
    if (request.owner != 0) scheduler_.setKeepingWhileAsleep(liftAboveOwnerAgain);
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
    placeTold_.reset();
    window_.hide();
}

void ManagedWindow::restoreWithOwner() {
    if (!std::exchange(minimisedWithOwner_, false) || !window_.isVisible()) return;
    if (!(window_.windowState() & Qt::WindowMinimized)) return;
    if (keptMappedWhileMinimised(window_)) {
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
        placeTold_.reset();
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_MAP_NOTIFY) return false;
    arriving_ = false;
    if (std::exchange(arrivingWithoutKeys_, false)) dropAttentionMarkOfArrival(window_);
    return true;
}

}  // namespace window_manager

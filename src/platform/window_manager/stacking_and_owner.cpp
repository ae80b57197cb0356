#include "platform/window_manager/stacking_and_owner.h"

#include <utility>

#include "platform/window_manager/window_stacking.h"

namespace window_manager {

StackingRequests StackingRequests::of(QWidget& window) {
    return {
        .stayAbove = [&window](bool above) { setNativeStaysOnTop(window, above); },
        .ownedBy = [&window](quintptr owner) { setNativeOwner(window, owner); },
    };
}

StackingAndOwner::StackingAndOwner(StackingRequests requests, platform::Scheduler& scheduler)
    : requests_(std::move(requests)), scheduler_(scheduler) {}

void StackingAndOwner::mapped(quintptr owner, bool ownedForItsArrival) {
    ownedForItsArrival_ = ownedForItsArrival;
    owner_ = owner;
    toldOwner_ = owner;
}

void StackingAndOwner::stayAbove(bool above, bool beforeMap, quintptr ownerWhileAbove) {
    if (beforeMap) {
        stackedAbove_ = above;
        toldAbove_ = aboveAsked();
        requests_.stayAbove(*toldAbove_);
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

void StackingAndOwner::stackingForgotten() {
    stackedAbove_.reset();
    toldAbove_.reset();
}

void StackingAndOwner::stayAboveWhileActive(bool above) {
    if (std::exchange(aboveWhileActive_, above) == above) {
        // xfwm4 lets the state go unseen as the full-screen window takes the keys back from a
        // window of its own: the next window that takes them would put it beneath the panels.
        // Asked anew (taken off and on: the manager holds it still), it holds again.
        if (above) {
            requests_.stayAbove(false);
            requests_.stayAbove(true);
            toldAbove_ = true;
        }
        return;
    }
    tellAboveAsked();
}

std::optional<bool> StackingAndOwner::aboveAsked() const {
    if (aboveWhileActive_) return true;
    return stackedAbove_;
}

void StackingAndOwner::tellAboveAsked() {
    if (const std::optional<bool> asked = aboveAsked(); asked && toldAbove_ != asked) {
        requests_.stayAbove(*asked);
        toldAbove_ = asked;
    }
}

void StackingAndOwner::tellStacking() {
    stackingTellPending_ = false;
    tellAboveAsked();
    if (toldOwner_ != owner_) {
        requests_.ownedBy(owner_);
        toldOwner_ = owner_;
    }
}

void StackingAndOwner::releaseFromOwner() {
    ownedForItsArrival_ = false;
    owner_ = 0;
    toldOwner_ = 0;
    requests_.ownedBy(0);
}

}  // namespace window_manager

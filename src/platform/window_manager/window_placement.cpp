#include "platform/window_manager/window_placement.h"

#include <utility>

#include "platform/window_manager/manager_ways.h"
#include "platform/window_manager/sway_placement.h"
#include "platform/xcb/toolkit_connection.h"

namespace window_manager {

WindowPlacement::WindowPlacement(QWidget& window, platform::Scheduler& scheduler)
    : window_(window), scheduler_(scheduler) {}

void WindowPlacement::placedAt(QPoint at) {
    if (placeTold_ == at) return;
    placeTold_ = at;
    placeUnderSway(window_.winId(), at);
    // i3 carries out a move of a window it shows exactly; only its own placing (as it maps the
    // window, shows it from the scratchpad or gives it back the size it changed) is off. The
    // program's own resize places nothing there: armed then, the player's next moves would be
    // undone.
    i3Placing_.reset();
    if (std::exchange(placedByManager_, false) && toolkitManagerWays().isI3()) {
        i3Placing_ = I3Placing{at, 3};
    }
}

void WindowPlacement::managerPlaces() {
    placeTold_.reset();
    placedByManager_ = true;
}

void WindowPlacement::resized(bool byManager) {
    if (byManager) {
        managerPlaces();
    } else {
        placeTold_.reset();
    }
}

void WindowPlacement::fullScreenEndedByManager(QPoint at) {
    if (!toolkitManagerWays().isI3()) return;
    placeTold_ = at;
    i3Placing_ = I3Placing{at, 3};
}

void WindowPlacement::placeBeforeMap(QPoint at, std::function<void()> mapNow) {
    // Asked before the window's id, which makes the native window: off sway it is made by the
    // map, with the flags and the size the view gave it by then.
    if (!swayPlacesOurWindows()) {
        mapNow();
        return;
    }
    placeUnderSwayBeforeMap(window_.winId(), at, std::move(mapNow));
}

bool WindowPlacement::movedByManagerAlone() const {
    return window_.isVisible() && swayPlacesOurWindows();
}

bool WindowPlacement::answerReportedPlace(QPoint at) {
    if (answerReportUnderSway(platform::xcb::xWindowNow(window_), at)) return true;
    if (!i3Placing_) return false;
    if (at == i3Placing_->at) {
        i3Placing_.reset();
        return true;
    }
    if (i3Placing_->asksLeft-- == 0) {
        i3Placing_.reset();
        return false;
    }
    // Asked again once the report is handled, as a move of the shown window. Not of one that
    // took the full-screen state meanwhile (the table asks for it again as it gets the keys
    // back, after i3 ended it to give them to another window or to take the table to its
    // scratchpad): the manager places a full-screen window over its monitor itself, and the
    // toolkit ends the full-screen state of a window it moves, whichever came first.
    scheduler_.post([this, alive = std::weak_ptr(alive_), at = i3Placing_->at] {
        if (alive.expired() || !window_.isVisible()) return;
        if (window_.windowState() & Qt::WindowFullScreen) return;
        window_.move(at);
    });
    return true;
}

}  // namespace window_manager

#include "platform/window_manager/sway_placement.h"

#include <string>
#include <utility>

#include "platform/window_manager/manager_commands.h"
#include "platform/xcb/toolkit_connection.h"

namespace window_manager {

namespace {

std::string movement(QPoint at) {
    return "move absolute position " + std::to_string(at.x()) + " px " + std::to_string(at.y()) +
           " px";
}

std::string criteria(quintptr window) {
    return "[id=" + std::to_string(window) + "]";
}

std::string moveCommand(quintptr window, QPoint at) {
    return criteria(window) + " " + movement(at);
}

// sway runs a window's rules as it maps it, after its centring and before the first frame it
// shows. It runs each rule once per window: a window mapped again needs a rule of its own.
std::string mapRule(quintptr window, QPoint at) {
    return "for_window " + criteria(window) + " " + movement(at);
}

}  // namespace

SwayPlacement::SwayPlacement(platform::Scheduler& scheduler, std::string socketPath)
    : scheduler_(scheduler) {
    SwayPlacement*& programs = toolkitManagerCommands().placement;
    if (!programs) programs = this;
    if (!socketPath.empty()) connection_ = commandConnectionTo(scheduler, socketPath);
}

SwayPlacement::~SwayPlacement() {
    SwayPlacement*& programs = toolkitManagerCommands().placement;
    if (programs == this) programs = nullptr;
}

void SwayPlacement::place(quintptr window, QPoint at) {
    if (!connection_ || window == 0) return;
    forgetExpired();
    Placing& placing = placings_[window];
    if (placing.wanted != at) placing.seenThere = false;
    placing.wanted = at;
    placing.until = scheduler_.now() + kPlacingLimit.count();
    if (placing.command || (placing.retry && placing.retry->enabled())) {
        placing.tellAgain = true;
        return;
    }
    tell(window, placing);
}

void SwayPlacement::placeBeforeMap(quintptr window, QPoint at, std::function<void()> mapNow) {
    if (!connection_ || window == 0) {
        mapNow();
        return;
    }
    const std::uint64_t rule = ++lastRule_;
    rulesTold_.emplace(rule, connection_->tell(mapRule(window, at), kAnswerLimit,
                                               [this, rule, mapNow = std::move(mapNow)](bool) {
                                                   // Taken or not, the window comes up: sway's
                                                   // centring is then mended after the map.
                                                   rulesTold_.erase(rule);
                                                   mapNow();
                                               }));
}

bool SwayPlacement::answerReport(quintptr window, QPoint at) {
    const auto found = placings_.find(window);
    if (found == placings_.end()) return false;
    Placing& placing = found->second;
    if (scheduler_.now() > placing.until) {
        placings_.erase(found);
        return false;
    }
    if (at == placing.wanted) {
        // Placed: a later move is the player's, or the program's next (once sway has answered
        // the command on its way, which moves the window nowhere else).
        placing.seenThere = true;
        if (!placing.command) placings_.erase(found);
        return true;
    }
    placing.seenThere = false;
    // sway centred the window (it maps it, or heard a move or resize through X): told again.
    if (placing.command || (placing.retry && placing.retry->enabled())) {
        placing.tellAgain = true;
    } else {
        tell(window, placing);
    }
    return true;
}

void SwayPlacement::tell(quintptr window, Placing& placing) {
    placing.tellAgain = false;
    // Whatever the program asked of the window through X goes out first: sway centres the
    // window at every such request it reads.
    if (xcb_connection_t* connection = platform::xcb::toolkitXConnection()) xcb_flush(connection);
    placing.command =
        connection_->tell(moveCommand(window, placing.wanted), kAnswerLimit,
                          [this, window](bool succeeded) { answered(window, succeeded); });
}

void SwayPlacement::answered(quintptr window, bool succeeded) {
    const auto found = placings_.find(window);
    if (found == placings_.end()) return;
    Placing& placing = found->second;
    placing.command.reset();
    if (scheduler_.now() > placing.until) {
        placings_.erase(found);
        return;
    }
    if (placing.tellAgain) {
        tell(window, placing);
        return;
    }
    if (succeeded) {
        if (placing.seenThere) placings_.erase(found);
        return;
    }
    // sway does not know the window yet (it has not mapped it): told again shortly.
    if (!placing.retry) {
        placing.retry = std::make_unique<platform::Timer>(scheduler_);
        placing.retry->setInterval(kRetryAfterMs);
        placing.retry->onTimer = [this, window] {
            const auto again = placings_.find(window);
            if (again == placings_.end()) return;
            again->second.retry->setEnabled(false);
            tell(window, again->second);
        };
    }
    placing.retry->setEnabled(true);
}

void SwayPlacement::forgetExpired() {
    const platform::Millis now = scheduler_.now();
    std::erase_if(placings_, [&](const auto& entry) {
        return now > entry.second.until && !entry.second.command;
    });
}

void placeUnderSway(quintptr window, QPoint at) {
    if (SwayPlacement* programs = toolkitManagerCommands().placement) programs->place(window, at);
}

bool swayPlacesOurWindows() {
    const SwayPlacement* programs = toolkitManagerCommands().placement;
    return programs && programs->tells();
}

bool answerReportUnderSway(quintptr window, QPoint at) {
    SwayPlacement* programs = toolkitManagerCommands().placement;
    return programs && programs->answerReport(window, at);
}

void placeUnderSwayBeforeMap(quintptr window, QPoint at, std::function<void()> mapNow) {
    if (SwayPlacement* programs = toolkitManagerCommands().placement) {
        programs->placeBeforeMap(window, at, std::move(mapNow));
    } else {
        mapNow();
    }
}

}  // namespace window_manager

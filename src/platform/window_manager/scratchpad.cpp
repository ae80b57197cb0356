#include "platform/window_manager/scratchpad.h"

#include <xcb/xcb.h>

#include <optional>
#include <utility>

#include "platform/window_manager/manager_commands.h"
#include "platform/window_manager/manager_ways.h"
#include "platform/xcb/reply.h"
#include "platform/xcb/toolkit_connection.h"

namespace window_manager {

namespace {

// The path i3 names on the root window for the programs it did not start itself.
std::string i3SocketPath() {
    xcb_connection_t* connection = platform::xcb::toolkitXConnection();
    if (!connection) return {};
    static platform::xcb::ConnectionAnswers<std::optional<std::string>> answers;
    std::optional<std::string>& path = answers.of(connection);
    if (path) return *path;
    path.emplace();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen) return {};
    const auto reply = platform::xcb::replyTo(
        connection,
        xcb_get_property(connection, 0, screen->root,
                         platform::xcb::atomNamed(connection, "I3_SOCKET_PATH"), XCB_ATOM_ANY, 0,
                         256),
        xcb_get_property_reply);
    if (reply && reply->format == 8) {
        path->assign(static_cast<const char*>(xcb_get_property_value(reply.get())),
                     std::size_t(xcb_get_property_value_length(reply.get())));
    }
    return *path;
}

// The window as both managers' criteria name it (sway takes only a decimal id).
std::string criteriaFor(quintptr window) {
    return "[id=" + std::to_string(window) + "] ";
}

}  // namespace

Scratchpad::Scratchpad(platform::Scheduler& scheduler)
    : Scratchpad(scheduler, socketForOurWindows(),
                 toolkitManagerWays().isI3() ? Away::Withdrawn : Away::Mapped) {}

Scratchpad::Scratchpad(platform::Scheduler& scheduler, std::string socketPath, Away away)
    : scheduler_(scheduler), socketPath_(std::move(socketPath)), away_(away) {}

Scratchpad::~Scratchpad() = default;

std::string Scratchpad::socketForOurWindows() {
    const ManagerWays& ways = toolkitManagerWays();
    if (ways.isI3()) return i3SocketPath();
    return ways.swaySocket;
}

void Scratchpad::tell(const std::string& command, std::function<void(bool)> answered) {
    if (!connection_) connection_ = commandConnectionTo(scheduler_, socketPath_);
    command_ = connection_->tell(command, kAnswerLimit, std::move(answered));
}

void Scratchpad::sendAway(quintptr window, std::function<void()> refused) {
    if (state_ != State::Shown) {
        backWhenAnswered_ = false;
        return;
    }
    state_ = State::Sending;
    backWhenAnswered_ = false;
    keysLeftSinceSent_ = false;
    stateMarkedSinceSent_ = false;
    tell(criteriaFor(window) + "move scratchpad",
         [this, window, refused = std::move(refused)](bool succeeded) {
             // The player brought it back before the answer was heard: it shows.
             if (state_ != State::Sending) return;
             if (!succeeded) {
                 state_ = State::Shown;
                 // Dropped here: `refused` may end the program's wish to have it away.
                 backWhenAnswered_ = false;
                 scheduler_.post(refused);
                 return;
             }
             state_ = State::Away;
             if (std::exchange(backWhenAnswered_, false)) {
                 bringBack(window, std::move(whenBack_), backAt_);
             }
         });
}

void Scratchpad::bringBack(quintptr window, std::function<void()> shown, std::optional<QPoint> at) {
    if (state_ == State::Sending) {
        backWhenAnswered_ = true;
        whenBack_ = std::move(shown);
        backAt_ = at;
        return;
    }
    if (state_ != State::Away) return;
    state_ = State::Shown;
    std::string command = criteriaFor(window) + "scratchpad show";
    if (at) {
        command +=
            ", move position " + std::to_string(at->x()) + " px " + std::to_string(at->y()) + " px";
    }
    tell(command, [this, shown = std::move(shown)](bool succeeded) {
        if (succeeded && shown) shown();
    });
}

bool Scratchpad::broughtBackBy(const void* xcbEvent, quintptr window) {
    if (state_ == State::Shown) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(xcbEvent);
    const auto type = event->response_type & 0x7F;
    if (type == XCB_PROPERTY_NOTIFY) {
        const auto* property = static_cast<const xcb_property_notify_event_t*>(xcbEvent);
        if (xcb_connection_t* connection = platform::xcb::toolkitXConnection();
            connection && property->window == window &&
            property->atom == platform::xcb::atomNamed(connection, "WM_STATE")) {
            stateMarkedSinceSent_ = true;
        }
        return false;
    }
    if (type != XCB_FOCUS_IN && type != XCB_FOCUS_OUT) return false;
    // Focus notices share one layout.
    const auto* focus = static_cast<const xcb_focus_in_event_t*>(xcbEvent);
    // The pointer's passing gives no window the keys, and a grab's notices say nothing of
    // where the window is.
    if (focus->event != window || focus->detail == XCB_NOTIFY_DETAIL_POINTER) return false;
    if (type == XCB_FOCUS_OUT) {
        if (focus->mode == XCB_NOTIFY_MODE_NORMAL || focus->mode == XCB_NOTIFY_MODE_WHILE_GRABBED)
            keysLeftSinceSent_ = true;
        return false;
    }
    // The manager's answer to the going is heard later than its doing: a player quick to show
    // the scratchpad gives the window the keys back before that. The keys it lost since the
    // command went tell that it went meanwhile; under i3 only with the window marked withdrawn
    // since, as the keys also leave and come back while it still shows: focus given to the
    // root as the window goes, then back to it before i3 took it away.
    const bool wentMeanwhile =
        keysLeftSinceSent_ && (away_ == Away::Mapped || stateMarkedSinceSent_);
    if (state_ == State::Sending && !wentMeanwhile) return false;
    state_ = State::Shown;
    backWhenAnswered_ = false;
    return true;
}

}  // namespace window_manager

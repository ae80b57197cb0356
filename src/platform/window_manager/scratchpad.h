#pragma once

// Internal to the window manager library: for its own pieces.

#include <QPoint>
#include <QtGlobal>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/runtime/scheduler.h"
#include "platform/window_manager/command_connection.h"

namespace window_manager {

// i3 and sway minimise nothing: they ignore the request, and a window the program takes for
// minimised would go on showing. There a window the program minimises goes to the manager's
// scratchpad, off the screen, and comes back when the player shows the scratchpad (i3's and
// sway's default key for it is $mod+minus); told over the program's one connection to the
// manager's command socket.
//
// Neither manager tells a window that it went or came back in a way the window system reads as
// a minimise (sway leaves it mapped): the one sign of the player's bringing it back is the keys,
// which a window in the scratchpad never has and which the manager gives it as it shows it.
class Scratchpad {
  public:
    // How long the manager has to answer a command.
    static constexpr std::chrono::milliseconds kAnswerLimit{1000};

    // What the manager does to the X window it takes to its scratchpad.
    enum class Away {
        // sway: it stays mapped.
        Mapped,
        // i3: its frame is unmapped and the window marked withdrawn (WM_STATE), marked normal
        // again as it comes back.
        Withdrawn,
    };

    explicit Scratchpad(platform::Scheduler& scheduler);
    // Over the command socket at `socketPath`.
    Scratchpad(platform::Scheduler& scheduler, std::string socketPath, Away away);
    ~Scratchpad();
    Scratchpad(const Scratchpad&) = delete;
    Scratchpad& operator=(const Scratchpad&) = delete;

    // The manager's command socket for our windows: i3's (the root window names it) or sway's
    // (as the record of its ways names it); empty under any other manager.
    static std::string socketForOurWindows();

    // Sends the X window `window` to the scratchpad. Where the manager does not take it (no
    // answer, a refusal), `refused` runs: the window still shows.
    void sendAway(quintptr window, std::function<void()> refused);
    // Shows the window again, where the program sent it away (showing the scratchpad toggles:
    // a window that shows would go); `shown` runs once the manager has shown it (not at all
    // where the scratchpad is dropped first).
    // Where `at` is given, the window comes back with its frame's corner there (the manager shows
    // it where it stood as it went, and ignored the moves asked meanwhile).
    void bringBack(quintptr window, std::function<void()> shown = {},
                   std::optional<QPoint> at = std::nullopt);
    // Sent away (or on its way), and not brought back since.
    bool away() const { return state_ != State::Shown; }
    // Whether the X event (an xcb_generic_event_t of the window's) tells that the player brought
    // the window back from the scratchpad: it takes the keys while the manager holds it there.
    bool broughtBackBy(const void* xcbEvent, quintptr window);

  private:
    enum class State { Shown, Sending, Away };
    void tell(const std::string& command, std::function<void(bool)> answered);

    platform::Scheduler& scheduler_;
    std::string socketPath_;
    // Taken at the first command.
    std::shared_ptr<CommandConnection> connection_;
    std::optional<PendingCommand> command_;
    State state_ = State::Shown;
    // The program brought the window back before the manager answered its going.
    bool backWhenAnswered_ = false;
    // What that bring-back runs once the manager has shown the window.
    std::function<void()> whenBack_;
    std::optional<QPoint> backAt_;
    Away away_;
    // The window lost the keys since it was sent away (and, where the manager withdraws it
    // there, its WM_STATE changed): a later gain of them is its coming back.
    bool keysLeftSinceSent_ = false;
    bool stateMarkedSinceSent_ = false;
};

}  // namespace window_manager

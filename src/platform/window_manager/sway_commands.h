#pragma once

// Internal to the window manager library: for its own pieces (the tests try it too).

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "platform/window_manager/command_connection.h"

namespace platform {
class Scheduler;
}

namespace window_manager {

// sway, the tiling Wayland compositor, gives the keys to every X window it maps: it reads
// neither the "do not focus on map" the other managers honour (EWMH's _NET_WM_USER_TIME of 0)
// nor a window's input hint. Its own rules (`no_focus`) are the one way to keep a window that
// comes up by itself from taking the keys the player types with. They are told over its
// command socket, in i3's protocol, whose path sway gives the programs it starts (SWAYSOCK).

// The role (WM_WINDOW_ROLE) of our windows while they come up without the keys.
inline constexpr const char* kArrivesWithoutKeysRole = "korvash-arrives-without-keys";

// The rule that sway never focus a window carrying the role above as it maps it, told at the
// socket `socketPath` (none where it is empty) over the program's one connection there: at
// once, so that it holds before the first such window comes, and again as the next one arrives
// if sway did not take it. Nothing waits for sway's answer. The program makes one as it starts;
// the first made and still there is the one the windows' arrivals tell again
// (keepSwayFromFocusingArrivals).
class SwayArrivalRule {
  public:
    // How long sway has to answer before the rule counts as not taken.
    static constexpr std::chrono::milliseconds kAnswerLimit{500};

    SwayArrivalRule(platform::Scheduler& scheduler, std::string socketPath);
    ~SwayArrivalRule();
    SwayArrivalRule(const SwayArrivalRule&) = delete;
    SwayArrivalRule& operator=(const SwayArrivalRule&) = delete;

    // A window is about to come up without the keys.
    void windowArrives();

    enum class State { NoSway, Telling, Taken, NotTaken };
    State state() const { return state_; }

  private:
    void tell();

    // None without sway.
    std::shared_ptr<CommandConnection> connection_;
    std::optional<PendingCommand> command_;
    State state_ = State::NoSway;
};

// sway's command socket where our windows are X windows under sway (its XWayland's manager runs
// the display and SWAYSOCK names the socket); empty elsewhere.
std::string swaySocketForOurWindows();

// A window is about to come up without the keys: the program's rule is told again if sway did
// not take it. Nothing where the program made none.
void keepSwayFromFocusingArrivals();

}  // namespace window_manager

#pragma once

// Internal to the window manager library: for its own pieces (the tests try it too).

#include <QPoint>
#include <QtGlobal>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/runtime/scheduler.h"
#include "platform/window_manager/command_connection.h"

namespace window_manager {

// sway floats our X windows but places none where the program asks: it centres each one as it
// maps it, and again at every move or resize the program asks of it through X. Its own command
// (`move absolute position`, for the window by its X id) is the one way to put a window where
// the game puts it; told over the program's one connection to sway's command socket, never
// waited for.
//
// The program makes one as it starts (the first made and still there is the one the windows
// tell, placeUnderSway); a window's view tells it the place it gave a window it shows, at the
// map and at every change. sway knows a window only a moment after its map: a command it
// refuses is told again shortly, until the window is seen there or the limit passes. While a
// window is being placed, the moves the window system reports of it that are not to its place
// are sway's own (its centring), not the player's.
class SwayPlacement {
  public:
    // How long a window's place is told before it is given up on.
    static constexpr std::chrono::milliseconds kPlacingLimit{5000};
    // How soon a command sway refused (the window not yet its) is told again.
    static constexpr int kRetryAfterMs = 20;
    // How long sway has to answer one command.
    static constexpr std::chrono::milliseconds kAnswerLimit{500};

    SwayPlacement(platform::Scheduler& scheduler, std::string socketPath);
    ~SwayPlacement();
    SwayPlacement(const SwayPlacement&) = delete;
    SwayPlacement& operator=(const SwayPlacement&) = delete;

    // The program put `window` (an X window that shows, or is being mapped) at `at`, in the X
    // screen's pixels: sway is told so.
    void place(quintptr window, QPoint at);
    // Answers the window system's report of `window` at `at`: where sway moved it elsewhere
    // while it is being placed, the place is told again. Returns whether the report was a step
    // of the placing (sway's centring, or the place reached), which is nobody's move. Any other
    // report ends nothing.
    bool answerReport(quintptr window, QPoint at);
    // `window` (an X window not yet mapped) is about to be mapped at `at`: sway is given the
    // rule that puts it there as it maps it, so that its first frame stands there rather than
    // where sway centres it. `mapNow` runs once sway has answered (or the answer is given up
    // on), never inside this call; at once where there is no sway.
    void placeBeforeMap(quintptr window, QPoint at, std::function<void()> mapNow);
    // Whether sway is told the places (the program runs under sway).
    bool tells() const { return connection_ != nullptr; }

  private:
    struct Placing {
        QPoint wanted;
        platform::Millis until = 0;
        std::optional<PendingCommand> command;
        // The place changed, or sway moved the window, while a command was on its way.
        bool tellAgain = false;
        // Reported at its place since it was last asked.
        bool seenThere = false;
        std::unique_ptr<platform::Timer> retry;
    };

    void tell(quintptr window, Placing& placing);
    void answered(quintptr window, bool succeeded);
    void forgetExpired();

    platform::Scheduler& scheduler_;
    // None without sway.
    std::shared_ptr<CommandConnection> connection_;
    std::map<quintptr, Placing> placings_;
    // The rules told ahead of maps, until sway answers each.
    std::map<std::uint64_t, PendingCommand> rulesTold_;
    std::uint64_t lastRule_ = 0;
};

// sway's placing of the program's windows, where the program made one and runs under sway;
// nothing elsewhere.
void placeUnderSway(quintptr window, QPoint at);
// Whether the program's windows are placed by sway's command: a move of a shown window is then
// told to sway alone, as sway centres a window at every move asked of it through X.
bool swayPlacesOurWindows();
bool answerReportUnderSway(quintptr window, QPoint at);
// The placement's placeBeforeMap where the program made one; elsewhere `mapNow` runs at once.
void placeUnderSwayBeforeMap(quintptr window, QPoint at, std::function<void()> mapNow);

}  // namespace window_manager

#pragma once

// The window manager library's interface: where the window manager is told one of our windows
// stands, where it places windows its own way (sway, i3).

#include <QPoint>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "platform/runtime/scheduler.h"

namespace window_manager {

class WindowPlacement {
  public:
    WindowPlacement(QWidget& window, platform::Scheduler& scheduler);

    // The program put the shown window at `at` (the X screen's pixels), as it does at every
    // change. A manager that places a window elsewhere as it maps it is told again: sway, which
    // centres every window it maps or is asked to move through X, by its own command after the
    // map and at every change; i3, which puts a borderless window where it would have put its
    // title bar, by the window's move once it has placed it.
    void placedAt(QPoint at);
    // The window, not yet shown, is about to be mapped at `at`: a manager that would map it
    // elsewhere first (sway's centring) is told the place ahead. `mapNow` maps it, once the
    // manager has the place, never inside this call under sway; at once elsewhere.
    void placeBeforeMap(QPoint at, std::function<void()> mapNow);
    // Whether a move of the shown window goes to the manager alone (sway), not through X.
    bool movedByManagerAlone() const;
    // Answers the window system's report of the window at `at`: where the manager put it
    // elsewhere as it is told the program's place, the place is told again. Returns whether the
    // report was the manager's own step, not a move of the player's.
    bool answerReportedPlace(QPoint at);

    // The manager places the window anew (it maps it, or shows it again): its place is told
    // anew, and i3's placing is watched.
    void managerPlaces();
    // The window shown was resized: sway centres it again, and hears the place anew. i3 leaves
    // a window the program resizes where it was; one the manager resized (`byManager`) it
    // places anew as it takes the program's size back.
    void resized(bool byManager);
    // The manager ended the full-screen state of the window at `at` (i3 as it gives another
    // window the keys) and floats it where it likes meanwhile, centred over the room its bar
    // leaves: it is asked back to its place as it reports i3's.
    void fullScreenEndedByManager(QPoint at);

  private:
    QWidget& window_;
    platform::Scheduler& scheduler_;
    // Expires with this object: a move still queued on the scheduler then does nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    // The place last told since the window was mapped or resized (sway centres it then).
    std::optional<QPoint> placeTold_;
    // The manager has placed the window since the program last told it its place.
    bool placedByManager_ = false;
    // Where i3 is to show the window it has just mapped, and how often it is asked again.
    struct I3Placing {
        QPoint at;
        int asksLeft = 0;
    };
    std::optional<I3Placing> i3Placing_;
};

}  // namespace window_manager

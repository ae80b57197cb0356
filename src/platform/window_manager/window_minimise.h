#pragma once

// Internal to the window manager library: a piece of ManagedWindow's.

#include <QWidget>
#include <functional>
#include <optional>
#include <utility>

#include "platform/runtime/scheduler.h"
#include "platform/window_manager/scratchpad.h"
#include "platform/window_manager/window_arrival.h"
#include "platform/window_manager/window_placement.h"

namespace window_manager {

// The minimise and restore of one of our windows that the window manager leaves to the program:
// with the window's owner, and to the manager's scratchpad where it minimises nothing.
class WindowMinimise {
  public:
    // The window's placement and arrival hear what the minimise and restore do to them.
    WindowMinimise(QWidget& window, platform::Scheduler& scheduler, WindowPlacement& placement,
                   WindowArrival& arrival);

    // Whether the window manager minimises a window the program asks it to. i3 and sway keep
    // showing it, and the toolkit's minimised state would then hold a window on the screen as
    // one gone: the windows it owns would come up minimised with it, beneath it.
    static bool managerMinimises();
    // Whether the window manager holds the window minimised.
    bool minimisedByManager() const;

    // The window was mapped, minimised with its owner (`minimised`: the owner is) or not.
    void mapped(bool minimised);
    // The window was taken off the screen: withdrawn while minimised with its owner, it stays
    // withdrawn when the owner comes back.
    void unmapped();

    // Its owner was minimised or restored: the window goes and comes back with it, where the
    // manager leaves that to the program (xfwm4 keeps a window that stays above on the screen,
    // mutter restores the owner alone). Only a window still shown comes back, without a mark of
    // demanding attention: the toolkit would map a window hidden meanwhile with nothing to draw
    // it.
    void minimiseWithOwner();
    // Returns whether the window, minimised with its owner, is rather to be withdrawn and mapped
    // anew, not minimised and without the keys, as the restore of a manager that keeps a
    // minimised window mapped (mappedWhileMarkedMinimised) needs: the toolkit's restore, a map
    // of a window already mapped, never reaches it.
    [[nodiscard]] bool restoreWithOwner();

    // Where the manager minimises nothing (managerMinimises), the program's minimise and
    // restore of a shown window: it goes to the manager's scratchpad and comes back from it.
    // Where the manager does not take it, `refused` runs: the window still shows.
    void minimiseToScratchpad(std::function<void()> refused);
    // `shown` runs once the manager has shown the window again; under i3 with its frame's corner
    // at `at`, where given.
    void restoreFromScratchpad(std::function<void()> shown, std::optional<QPoint> at);
    // In i3's scratchpad, or on its way there: i3 ignores a move or resize of a window there.
    bool awayWhereMovesGoUnheard() const;
    // Whether the X event (an xcb_generic_event_t of the window's) tells that the player brought
    // the window back from the scratchpad.
    bool broughtBackBy(const void* xcbEvent);
    // Whether the last native event told that the player brought the window back from the
    // scratchpad (asked once: the answer is then forgotten).
    bool takeBroughtBack() { return std::exchange(broughtBack_, false); }

  private:
    QWidget& window_;
    WindowPlacement& placement_;
    WindowArrival& arrival_;
    // Minimised because its owner was (or shown while the owner was minimised): it comes back
    // when the owner does.
    bool minimisedWithOwner_ = false;
    Scratchpad scratchpad_;
    bool broughtBack_ = false;
};

}  // namespace window_manager

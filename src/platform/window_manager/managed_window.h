#pragma once

// The window manager library's interface: each of the forms' views holds one for its window.

#include <QByteArray>
#include <QSize>
#include <QWidget>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <utility>

#include "platform/runtime/scheduler.h"
#include "platform/window_manager/activation_once_restored.h"
#include "platform/window_manager/stacking_and_owner.h"
#include "platform/window_manager/window_activation.h"
#include "platform/window_manager/window_arrival.h"
#include "platform/window_manager/window_minimise.h"
#include "platform/window_manager/window_placement.h"

namespace window_manager {

// The window manager's side of one of our top-level windows on an X11 screen: what the window
// declares (a fixed size), how it is mapped, and what its pieces tell the manager: where it
// stands (WindowPlacement), whether it stays above and which window owns it on the screen
// (StackingAndOwner), its arrival and the mark it was not to get (WindowArrival), the minimise
// the manager leaves to the program (WindowMinimise) and the keys at the program's restore
// (ActivationOnceRestored).
// The forms' view decides from the model what the window is; this tells the window manager.
// Off X11 the requests do nothing, and topmost falls back on the toolkit's flag (the view's).
class ManagedWindow {
  public:
    // What is told from the event loop goes through `scheduler`.
    ManagedWindow(QWidget& window, platform::Scheduler& scheduler);

    // No window of ours has a sizing border: its size is declared fixed (minimum = maximum) at
    // every size it gets, so no window manager maximises, tiles or resizes it (KWin maximised
    // the main window to the work area, i3 and sway tiled it beside another program's).
    void setSize(QSize size);

    // Maps the window as asked. `ownedForItsArrival`: it belongs to its owner only because it
    // came up by itself, until releaseFromOwner(). Asked to come up minimised (its owner is),
    // it comes back with its owner.
    void map(MapRequest request, bool ownedForItsArrival);
    // Takes the window off the screen (withdraws it). Withdrawn while minimised with its owner,
    // it stays withdrawn when the owner comes back.
    void unmap();

    // Its stacking and owner (StackingAndOwner).
    void stayAbove(bool above, bool beforeMap, quintptr ownerWhileAbove) {
        stacking_.stayAbove(above, beforeMap, ownerWhileAbove);
    }
    void stackingForgotten() { stacking_.stackingForgotten(); }
    void stayAboveWhileActive(bool above) { stacking_.stayAboveWhileActive(above); }
    quintptr owner() const { return stacking_.owner(); }
    bool ownedForItsArrival() const { return stacking_.ownedForItsArrival(); }
    void releaseFromOwner() { stacking_.releaseFromOwner(); }

    // Mapped, and not yet seen mapped by the window manager.
    bool arriving() const { return arrival_.arriving(); }

    // The minimise the manager leaves to the program (WindowMinimise).
    static bool managerMinimises() { return WindowMinimise::managerMinimises(); }
    // Whether the manager may map a window without the keys it asks for at its map (it
    // prevents focus stealing): all but i3 and sway.
    static bool managerMayMapWithoutTheKeysAsked();
    void minimiseWithOwner() { minimise_.minimiseWithOwner(); }
    // Where the manager keeps a minimised window mapped, its restore with the owner maps it anew.
    void restoreWithOwner();
    void minimiseToScratchpad(std::function<void()> refused) {
        minimise_.minimiseToScratchpad(std::move(refused));
    }
    void restoreFromScratchpad(std::function<void()> shown, std::optional<QPoint> at) {
        minimise_.restoreFromScratchpad(std::move(shown), at);
    }
    bool awayWhereMovesGoUnheard() const { return minimise_.awayWhereMovesGoUnheard(); }
    // Asks the manager for the full-screen state whatever the toolkit last heard of it: the
    // toolkit asks nothing for a state it takes the window to have already.
    void askFullScreen();
    // Whether the manager holds the window full-screen now, whatever the toolkit last heard.
    bool heldFullScreen() const;
    bool takeBroughtBack() { return minimise_.takeBroughtBack(); }
    bool minimisedByManager() const { return minimise_.minimisedByManager(); }

    // The program has just restored the window the manager held minimised: it comes forward
    // with the keys (ActivationOnceRestored).
    void activateOnceRestored() { activation_.ask(); }

    // Where the manager is told the window stands.
    WindowPlacement& placement() { return placement_; }

    // The X server's notification of the window itself (Qt's native event): whether it tells
    // that the window manager has mapped the window.
    bool nativeEvent(const QByteArray& eventType, void* message);

  private:
    // Withdraws the minimised window and maps it anew, not minimised and without the keys: the
    // restore of a manager that keeps a minimised window mapped.
    void mapAnew();

    QWidget& window_;
    // How the window was last mapped.
    MapRequest mapped_;
    // The size the program last gave the window.
    std::optional<QSize> sizeAsked_;
    WindowPlacement placement_;
    StackingAndOwner stacking_;
    WindowArrival arrival_;
    WindowMinimise minimise_;
    ActivationOnceRestored activation_;
};

}  // namespace window_manager

#pragma once

// The window manager library's interface: each of the forms' views holds one for its window.

#include <QByteArray>
#include <QPoint>
#include <QSize>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "platform/runtime/scheduler.h"
#include "platform/window_manager/scratchpad.h"
#include "platform/window_manager/window_activation.h"
#include "platform/window_manager/window_placement.h"

namespace window_manager {

// The window manager's side of one of our top-level windows on an X11 screen: what the window
// declares (a fixed size), how it is mapped, whether it stays above and which window owns it on
// the screen, and the mark it was not to get.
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

    // Above the other windows (or not) through the window manager's own state: before a map
    // always, else when it changed. Made topmost while it shows, it belongs to `ownerWhileAbove`
    // from then on (and no longer once it stops being topmost). While it shows, the manager
    // hears the state and the owner at the scheduler's next pass, as the program asked them last
    // by then.
    void stayAbove(bool above, bool beforeMap, quintptr ownerWhileAbove);
    // The toolkit told the window manager the window's stacking anew (its flags changed, or it
    // was mapped): said again at the next stayAbove.
    void stackingForgotten();
    // Above the other windows while the program has the keys, whatever the program asks of
    // stayAbove: told at once, as the window manager reads the state differently with the keys
    // (see keepFullScreenOverPanels), and told anew each time it is asked again.
    void stayAboveWhileActive(bool above);

    // The native window that owns this one on the screen (0: none), as the program last decided.
    quintptr owner() const { return owner_; }
    bool ownedForItsArrival() const { return ownedForItsArrival_; }
    // Belongs to no window any more (it came up by itself, and its owner became the active one).
    void releaseFromOwner();
    // Mapped, and not yet seen mapped by the window manager.
    bool arriving() const { return arriving_; }

    // Whether the window manager minimises a window the program asks it to. i3 and sway keep
    // showing it, and the toolkit's minimised state would then hold a window on the screen as
    // one gone: the windows it owns would come up minimised with it, beneath it.
    static bool managerMinimises();

    // Its owner was minimised or restored: the window goes and comes back with it, where the
    // manager leaves that to the program (xfwm4 keeps a window that stays above on the screen,
    // mutter restores the owner alone). Only a window still shown comes back, without a mark of
    // demanding attention: the toolkit would map a window hidden meanwhile with nothing to draw
    // it.
    void minimiseWithOwner();
    void restoreWithOwner();

    // Where the manager minimises nothing (managerMinimises), the program's minimise and
    // restore of a shown window: it goes to the manager's scratchpad and comes back from it.
    // Where the manager does not take it, `refused` runs: the window still shows.
    void minimiseToScratchpad(std::function<void()> refused);
    void restoreFromScratchpad();
    // Whether the last native event told that the player brought the window back from the
    // scratchpad (asked once: the answer is then forgotten).
    bool takeBroughtBack() { return std::exchange(broughtBack_, false); }

    // Whether the window manager holds the window minimised.
    bool minimisedByManager() const;
    // The program has just restored the window the manager held minimised (the player's restore
    // is the manager's own): it comes forward with the keys, as a program's restore of a
    // minimised window does on the system the game was made for. The toolkit's restore only
    // maps the window again, which marco takes for no request of the keys: a full-screen table
    // stayed beneath the desktop's panels, the keys with a panel. Asked once the program hears
    // the server's time.
    void activateOnceRestored();

    // Where the manager is told the window stands.
    WindowPlacement& placement() { return placement_; }

    // The X server's notification of the window itself (Qt's native event): whether it tells
    // that the window manager has mapped the window.
    bool nativeEvent(const QByteArray& eventType, void* message);

  private:
    void tellStacking();
    // Above or not, as the program asked and as the window stays above while active.
    std::optional<bool> aboveAsked() const;
    // Withdraws the minimised window and maps it anew, not minimised and without the keys: the
    // restore of a manager that keeps a minimised window mapped.
    void mapAnew();

    QWidget& window_;
    platform::Scheduler& scheduler_;
    // How the window was last mapped.
    MapRequest mapped_;
    // Whether the window stays above as the program asked, and as the window manager was told
    // (none: not known since the toolkit told the manager its own).
    std::optional<bool> stackedAbove_;
    std::optional<bool> toldAbove_;
    bool aboveWhileActive_ = false;
    bool stackingTellPending_ = false;
    // Expires with this object: a tell still queued on the scheduler then does nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    quintptr owner_ = 0;
    quintptr toldOwner_ = 0;
    // Belongs to the main window only because it came up by itself (neither topmost nor
    // tooltip-like), until the main window becomes the active one.
    bool ownedForItsArrival_ = false;
    // Minimised because its owner was (or shown while the owner was minimised): it comes back
    // when the owner does.
    bool minimisedWithOwner_ = false;
    // Mapped without the keys, until the window manager has mapped it: the window came up to
    // be seen, not to call the player, and the manager's mark of its arrival is dropped.
    bool arrivingWithoutKeys_ = false;
    // Restored by the program, waiting for the server's time to ask for the keys with.
    bool activationPending_ = false;
    bool arriving_ = false;
    WindowPlacement placement_;
    // The size the program last gave the window.
    std::optional<QSize> sizeAsked_;
    Scratchpad scratchpad_;
    bool broughtBack_ = false;
};

}  // namespace window_manager

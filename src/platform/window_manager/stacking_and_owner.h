#pragma once

// Internal to the window manager library: a piece of ManagedWindow's (the tests try it too).

#include <QWidget>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>

#include "platform/runtime/scheduler.h"

namespace window_manager {

// How the window manager is told one window's stacking: whether it stays above the others (its
// own state) and which native window owns it (0: none).
struct StackingRequests {
    std::function<void(bool above)> stayAbove;
    std::function<void(quintptr owner)> ownedBy;

    // Told of `window` on the screen (setNativeStaysOnTop, setNativeOwner).
    static StackingRequests of(QWidget& window);
};

// Whether one of our windows stays above the others and which window owns it on the screen, as
// the program asks them and as the window manager was told them.
class StackingAndOwner {
  public:
    // What is told from the event loop goes through `scheduler`.
    StackingAndOwner(StackingRequests requests, platform::Scheduler& scheduler);

    // The window was mapped belonging to `owner`, as its map told the manager.
    // `ownedForItsArrival`: it belongs to its owner only because it came up by itself, until
    // releaseFromOwner().
    void mapped(quintptr owner, bool ownedForItsArrival);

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
    // Whether the window stays above as the program last asked through stayAbove (none: not
    // asked since the toolkit told the manager its own).
    std::optional<bool> stackedAbove() const { return stackedAbove_; }

    // The native window that owns this one on the screen (0: none), as the program last decided.
    quintptr owner() const { return owner_; }
    bool ownedForItsArrival() const { return ownedForItsArrival_; }
    // Belongs to no window any more (it came up by itself, and its owner became the active one).
    void releaseFromOwner();

  private:
    void tellStacking();
    // Above or not, as the program asked and as the window stays above while active.
    std::optional<bool> aboveAsked() const;
    // Tells the manager aboveAsked() where it was told otherwise.
    void tellAboveAsked();

    StackingRequests requests_;
    platform::Scheduler& scheduler_;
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
};

}  // namespace window_manager

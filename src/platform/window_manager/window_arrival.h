#pragma once

// Internal to the window manager library: a piece of ManagedWindow's.

#include <QWidget>

namespace window_manager {

// One of our windows coming onto the screen, from its map until the window manager has mapped
// it, and the mark of demanding attention a manager gives a window mapped without the keys.
class WindowArrival {
  public:
    explicit WindowArrival(QWidget& window);

    // Mapped, with the keys or without them (`takesKeys`).
    void mapped(bool takesKeys);
    // Mapped again without the keys, as the toolkit maps a minimised window it restores (the
    // window still arriving or not).
    void mappedAgainWithoutKeys();
    // Mapped, and not yet seen mapped by the window manager.
    bool arriving() const { return arriving_; }
    // Whether the X event (an xcb_generic_event_t of the window's) tells that the window manager
    // has mapped the window: the arrival ends there.
    bool endedBy(const void* xcbEvent);

  private:
    QWidget& window_;
    // Mapped without the keys, until the window manager has mapped it: the window came up to
    // be seen, not to call the player, and the manager's mark of its arrival is dropped.
    bool arrivingWithoutKeys_ = false;
    bool arriving_ = false;
};

}  // namespace window_manager

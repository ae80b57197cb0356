#pragma once

// Internal to the window manager library: a piece of ManagedWindow's.

#include <QWidget>

namespace window_manager {

// The program has just restored one of our windows the manager held minimised (the player's
// restore is the manager's own): it comes forward with the keys, as a program's restore of a
// minimised window does on the system the game was made for. The toolkit's restore only maps
// the window again, which marco takes for no request of the keys: a full-screen table stayed
// beneath the desktop's panels, the keys with a panel. Asked once the program hears the
// server's time (window_activation.h).
class ActivationOnceRestored {
  public:
    explicit ActivationOnceRestored(QWidget& window);

    // The program has just restored the window: the server is asked its time.
    void ask();
    // Whether the X event (an xcb_generic_event_t of the window's) brings the server's time
    // asked for: the activation goes out with it.
    bool answeredBy(const void* xcbEvent);

  private:
    QWidget& window_;
    // Restored by the program, waiting for the server's time to ask for the keys with.
    bool pending_ = false;
};

}  // namespace window_manager

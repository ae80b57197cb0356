#pragma once

// The window manager library's interface is MapRequest (a view's ManagedWindow::map takes one);
// the rest serves the library's own pieces.

#include <QWidget>
#include <cstdint>
#include <optional>

namespace window_manager {

// How one of our top-level windows comes onto the screen.
struct MapRequest {
    // Whether the window manager may give it the keys as it maps it. A window that comes up by
    // itself leaves them with the window that has them.
    bool takesKeys = true;
    // An entry of its own in a taskbar or pager: the program's main window has one; the windows
    // over it have none, as windows a main window owns have none on Windows (a window's role,
    // the same at every map).
    bool ownTaskbarEntry = true;
    // The native window it belongs to on the screen (0: none), which the window manager keeps
    // it above.
    quintptr owner = 0;
    // Comes up minimised (the window it belongs to is), else as a normal window whatever
    // minimised state it was hidden in.
    bool minimised = false;
};

// Maps (shows) the window as asked.
void mapWindow(QWidget& window, MapRequest request);

// Whether the window manager keeps the window mapped on the screen (viewable) while it is
// minimised (its WM_STATE iconic), as mutter does beneath a guard window of its own that covers
// the screen. The toolkit restores a minimised window by mapping it, which for such a window is
// no request at all: the manager never hears it.
bool mappedWhileMarkedMinimised(const QWidget& window);

// Whether the window manager holds the window minimised (its WM_STATE iconic), mapped or not.
bool minimisedByManager(const QWidget& window);
// Whether the window manager shows the window now, not held minimised, with the keys in it.
bool shownWithTheKeys(const QWidget& window);

// A request for the keys needs the X server's time of now: a window manager that prevents focus
// stealing (marco, mutter, KWin) refuses one older than the player's last input and only marks
// the window as demanding attention. The server tells the time in the notification of a change
// to one of the window's properties, which the toolkit's connection receives as the window's
// event (its native event): askServerTime changes that property, serverTimeOf finds the answer
// among the window's events (none for any other event).
void askServerTime(const QWidget& window);
std::optional<std::uint32_t> serverTimeOf(const QWidget& window, const void* xcbEvent);

// Asks the window manager, as the application, to activate the window at `time`: to bring it
// forward (restoring it, minimised) and give it the keys (EWMH's _NET_ACTIVE_WINDOW).
void askActivation(const QWidget& window, std::uint32_t time);

// Asks the window manager to drop the mark of demanding attention it gives a window it maps
// without the keys: such a window came to be seen, not to call the player. Managers mark such
// windows themselves, as they refused them the focus asked not to be given: KWin every window
// mapped with "do not focus" (a _NET_WM_USER_TIME of 0), mutter one it maps beneath a window
// that stays above and has the keys, unless that window owns it (an owner would stack it above
// itself). Asked as the manager's map of the window is seen (its map notification): a manager
// marks the window as it takes it in, before or after it maps it, and hears the request only
// once it is done. A mark set later, for a reason of the manager's own, is its to keep.
void dropAttentionMarkOfArrival(QWidget& window);

}  // namespace window_manager

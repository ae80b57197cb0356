#pragma once

// The table window's size and place on the primary monitor, where the table picture lies in it,
// and where the windows that stand over the table count their places from.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

#include "platform/forms/units.h"

namespace client {
class Client;
class MainForm;
}  // namespace client

namespace platform {
struct Environment;
}

namespace connection {

// What a layout of the table window went by (the primary monitor, its corner on the X screen and
// what its panels leave of it, in pixels), and where it puts a table the player has not moved
// (pixels from the monitor's corner): a table anywhere else is one he moved.
struct TableLayout {
    QSize monitor;
    QPoint monitorCorner;
    QRect available;
    QPoint unmoved;

    bool wentBySame(const TableLayout& other) const {
        return monitor == other.monitor && monitorCorner == other.monitorCorner &&
               available == other.available;
    }
};

// Lays the table window out for the primary monitor as `env` names it: sized by what its panels
// leave, the frame around the table where it fits, at the corner of its area; or, for a window
// the player moved, from `kept` (twips), as far as it must go to lie whole in what the panels
// leave of the monitor.
TableLayout LayOutTableWindow(client::MainForm& form, const platform::Environment& env,
                              std::optional<QPointF> kept = std::nullopt);

// Lays the table out anew where the primary monitor or its panels really changed since `last`
// (any window mapped or gone on the desktop changes nothing): a table the player moved stays
// where he left it while it lies whole on the monitor. `last` becomes the new layout.
void FollowPrimaryMonitor(client::MainForm& form, const platform::Environment& env,
                          TableLayout& last);

// Follows the primary monitor and its panels for the rest of the client's life.
void FollowScreenChanges(client::Client& c, client::MainForm& form, const TableLayout& laidOut);

// The table window's place as the windows standing over the table count from it (twips from the
// monitor's corner): the framed table's, the frame around the table picture wherever the layout
// put it, so that such a window stands by the table as on the framed table, whether the window
// is framed, fills the monitor with the table in its middle or is the table's own size. Across,
// the frame's sides; down likewise, the caption band above the picture and the bottom edge
// beneath it. The reduced table gets the frame at its scale. On the framed table this is the
// window itself.
struct PlaceOverTable {
    forms::TwipsRect window;
    // Where the table picture lies in it (the frame's side and caption band at the scale) and
    // its size.
    forms::TwipsRect picture;
};
PlaceOverTable TablePlaceForWindows(client::Client& c);
// The same within the table window (its own position left out), for places the game counts
// from the screen's corner as though the table lay there.
PlaceOverTable TablePlaceForWindowsAtCorner(client::Client& c);

// The table picture has moved from where `before` had it (the table laid out anew): every
// window the game shows besides the table moves with it, as a window over the table stands by
// the table, not by the screen.
void MoveShownWindowsWithTable(client::Client& c, const PlaceOverTable& before);

// Where a window of `width` x `height` (twips) stands centred over the table, as the dialogs do.
QPointF CentredOverTable(client::Client& c, float width, float height);

}  // namespace connection

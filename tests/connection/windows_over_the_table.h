#pragma once

// The windows the game places from the table window, each with where it stands against the
// table picture on the framed table.
#include <QPointF>
#include <QSizeF>
#include <functional>
#include <string>
#include <vector>

#include "client/client_fwd.h"

namespace forms {
class Form;
}

namespace windows_over_the_table_test {

// The framed table at a layout's scale `k` (twips): the window around the table picture, with
// the frame's sides, caption band and bottom edge, and the picture in it.
struct Framed {
    explicit Framed(float scale) : k(scale) {}
    float k;
    float width = 15600 * k;
    float height = 11940 * k;
    float side = 120 * k;
    float caption = 300 * k;
    float pictureWidth = 15360 * k;
    float pictureHeight = 11520 * k;

    // A window of `own` size centred over the framed table, from the picture's corner.
    QPointF centred(QSizeF own) const {
        return {(width - own.width()) / 2 - side, (height - own.height()) / 2 - caption};
    }
    // A place counted from the framed window's corner, from the picture's corner.
    QPointF fromTheWindowsCorner(QPointF place) const { return place - QPointF(side, caption); }
};

// Where a window stands from the table picture's corner on the framed table. A place the game
// counts from the screen's corner as though the table lay there leaves the table window's own
// position out; one known only across (a window parked off the screen) has no place down.
struct Expected {
    QPointF offset;
    bool fromScreensCorner = false;
    bool acrossOnly = false;
};

struct WindowCase {
    std::string name;
    // Opens the window the game's way on a loaded table; null where it did not come.
    std::function<forms::Form*(client::Client&)> open;
    std::function<Expected(const Framed&, QSizeF own)> expect;
};

const std::vector<WindowCase>& WindowsPlacedFromTheTable();

}  // namespace windows_over_the_table_test

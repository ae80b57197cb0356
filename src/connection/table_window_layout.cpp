#include "connection/table_window_layout.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "client/client.h"
#include "client/main_form.h"
#include "platform/forms/form.h"
#include "platform/forms/units.h"
#include "platform/runtime/environment.h"
#include "platform/runtime/primary_monitor_area.h"
#include "table/table_design.h"

namespace connection {

namespace {

using client::MainForm;
using forms::kTwipsPerPixel;

// A screen larger than the design table gets a framed window of 1040 x 796 pixels: a frame of 8
// pixels at the sides and the bottom and a caption band of 20 at the top.
using table::kDesignHeight;
using table::kDesignWidth;
constexpr float kFramedHeight = 11940;
constexpr float kFramedWidth = 15600;
constexpr float kFrameSide = 120;
constexpr float kCaptionBand = 300;
constexpr float kFrameBottom = 120;
constexpr float kTableWidth = kDesignWidth * kTwipsPerPixel;
constexpr float kTableHeight = kDesignHeight * kTwipsPerPixel;

// Where the table is laid out, in pixels from the primary monitor's corner, and whether it
// fills that monitor over the desktop's panels.
struct TablePlace {
    QRect area;
    bool coversPanels = false;
};

bool SmallerThanTheDesign(QSize pixels) {
    return pixels.width() < kDesignWidth || pixels.height() < kDesignHeight;
}

// A table that fills the monitor covers the desktop's panels, as a borderless window of the
// screen's size does on the original platform (its view takes the full-screen state): a monitor
// up to the design's size, and a larger one whose panels leave too little of it for the full
// table (1366 x 768 with any panel). Any other is laid out within what the panels leave, so that
// none of it lies beneath one or off the monitor.
TablePlace TableArea(const platform::Environment& env) {
    const QSize monitor = env.screenSize;
    const QRect whole(QPoint(), monitor);
    if (monitor.width() <= kDesignWidth && monitor.height() <= kDesignHeight) return {whole, true};
    const QRect area = env.availableArea();
    if (!SmallerThanTheDesign(monitor) && SmallerThanTheDesign(area.size())) return {whole, true};
    return {area, false};
}

bool FillsTheMonitor(const TablePlace& place) {
    return place.coversPanels && !SmallerThanTheDesign(place.area.size()) &&
           place.area.size() != QSize(kDesignWidth, kDesignHeight);
}

// A monitor larger than the full table, filled over its panels: the frame goes around the
// whole monitor and the table lies in the middle of what it leaves, the rest dark.
void FillMonitor(MainForm& form, const QRect& area) {
    const float width = float(area.width()) * kTwipsPerPixel;
    const float height = float(area.height()) * kTwipsPerPixel;
    form.move(float(area.left()) * kTwipsPerPixel, float(area.top()) * kTwipsPerPixel, width,
              height);
    form.setBackColor(0);
    form.cls();
    form.DrawSkinFrame();
    table::ShowCaptionAboveTable(form, true);
    // Whole pixels, so that the table picture is drawn unscaled.
    const auto pixels = [](float twips) { return std::floor(twips / 2 / kTwipsPerPixel); };
    const float below = height >= kFramedHeight ? kCaptionBand : 0;
    const float left = pixels(width - kTableWidth) * kTwipsPerPixel;
    const float top =
        below + pixels(height - below - kFrameBottom * (below > 0) - kTableHeight) * kTwipsPerPixel;
    form.Pic1.move(left, top, kTableWidth, kTableHeight);
}

// Where a window of `size` (twips) goes from `wanted`: only as far as it must to lie whole in
// `area` (pixels from the monitor's corner: what the panels leave of it, as for a table laid out
// anew), at the area's corner where it is larger.
QPointF WithinTheArea(QPointF wanted, QSizeF size, const QRect& area) {
    const auto within = [](double at, double length, int start, int room) {
        const double first = double(start) * kTwipsPerPixel;
        return std::max(first, std::min(at, first + double(room) * kTwipsPerPixel - length));
    };
    return {within(wanted.x(), size.width(), area.left(), area.width()),
            within(wanted.y(), size.height(), area.top(), area.height())};
}

// The frame goes around the table only where the framed window fits the area: between the
// design's size and the frame's, the window takes the area's size as a smaller one does, so
// its edge stays on the screen, and the table picture keeps its own size in it, as in the
// framed window: the frame shows in the room left beside and beneath it.
void SizeTableWindow(MainForm& form, const TablePlace& place, std::optional<QPointF> kept) {
    const QRect& area = place.area;
    if (FillsTheMonitor(place)) {
        FillMonitor(form, area);
        return;
    }
    const float areaHeight = float(area.height()) * kTwipsPerPixel;
    const float areaWidth = float(area.width()) * kTwipsPerPixel;
    const bool framedHeight = areaHeight >= kFramedHeight;
    const bool framedWidth = areaWidth >= kFramedWidth;
    const QSizeF size(framedWidth ? kFramedWidth : areaWidth,
                      framedHeight ? kFramedHeight : areaHeight);
    const QPointF corner =
        kept ? WithinTheArea(*kept, size, area)
             : QPointF(float(area.left()) * kTwipsPerPixel, float(area.top()) * kTwipsPerPixel);
    const auto left = float(corner.x());
    const auto top = float(corner.y());
    if (framedHeight) {
        form.move(left, top, form.width(), kFramedHeight);
        form.DrawSkinFrame();
        form.Pic1.setHeight(form.height() - (kCaptionBand + kFrameBottom));
        form.Pic1.setTop(kCaptionBand);
    } else {
        form.move(left, top, form.width(), areaHeight);
        form.Pic1.setHeight(std::min(form.height(), kTableHeight));
        form.Pic1.setTop(0);
    }
    if (framedWidth) {
        form.move(left, top, kFramedWidth);
        form.DrawSkinFrame();
        form.Pic1.setWidth(form.width() - 2 * kFrameSide);
        form.Pic1.setLeft(kFrameSide);
    } else {
        form.move(left, top, areaWidth);
        // The frame painted for the height went by the width the window had then: it is painted
        // anew at the window's own, its right edge and buttons at the window's edge.
        if (framedHeight) form.DrawSkinFrame();
        form.Pic1.setWidth(std::min(form.width(), kTableWidth));
        form.Pic1.setLeft(0);
    }
    table::ShowCaptionAboveTable(form, framedHeight);
}

QPoint InPixels(float left, float top) {
    return {int(std::lround(left / kTwipsPerPixel)), int(std::lround(top / kTwipsPerPixel))};
}

}  // namespace

TableLayout LayOutTableWindow(MainForm& form, const platform::Environment& env,
                              std::optional<QPointF> kept) {
    const TablePlace place = TableArea(env);
    SizeTableWindow(form, place, kept);
    return {env.screenSize, env.monitorCorner, env.availableArea(), place.area.topLeft()};
}

void FollowPrimaryMonitor(MainForm& form, const platform::Environment& env, TableLayout& last) {
    const TableLayout now{env.screenSize, env.monitorCorner, env.availableArea(), {}};
    if (now.wentBySame(last)) return;
    const bool movedByThePlayer = InPixels(form.left(), form.top()) != last.unmoved;
    last = LayOutTableWindow(
        form, env,
        movedByThePlayer ? std::optional(QPointF(form.left(), form.top())) : std::nullopt);
}

// A laptop docked or undocked, a panel added or moved: the table is laid out anew for the
// primary monitor as it is now, at the scale chosen at the start, and the windows shown over it
// go where the table picture went.
void FollowScreenChanges(client::Client& c, MainForm& form, const TableLayout& laidOut) {
    c.screenChanges = std::make_unique<platform::ScreenChanges>(
        c.sys.scheduler,
        [&c, &form, last = laidOut]() mutable {
            c.sys.env.readPrimaryMonitor();
            const PlaceOverTable before = TablePlaceForWindows(c);
            FollowPrimaryMonitor(form, c.sys.env, last);
            MoveShownWindowsWithTable(c, before);
            c.forms.monitorsFollowed();
        },
        [&c] { c.forms.monitorsChangeBegan(); });
}

void MoveShownWindowsWithTable(client::Client& c, const PlaceOverTable& before) {
    const PlaceOverTable after = TablePlaceForWindows(c);
    const float across =
        after.window.left + after.picture.left - (before.window.left + before.picture.left);
    const float down =
        after.window.top + after.picture.top - (before.window.top + before.picture.top);
    if (across == 0 && down == 0) return;
    for (forms::Form* window : c.forms.openForms()) {
        if (window == c.MainForm.ifLoaded() || !window->visible()) continue;
        window->move(window->left() + across, window->top() + down);
    }
}

PlaceOverTable TablePlaceForWindows(client::Client& c) {
    const MainForm& table = *c.MainForm;
    const float side = kFrameSide * c.s.g_fScaleX;
    const float caption = kCaptionBand * c.s.g_fScaleY;
    const float bottom = kFrameBottom * c.s.g_fScaleY;
    return {.window = {table.left() + table.Pic1.left() - side,
                       table.top() + table.Pic1.top() - caption, table.Pic1.width() + 2 * side,
                       table.Pic1.height() + caption + bottom},
            .picture = {side, caption, table.Pic1.width(), table.Pic1.height()}};
}

PlaceOverTable TablePlaceForWindowsAtCorner(client::Client& c) {
    PlaceOverTable place = TablePlaceForWindows(c);
    place.window.left -= c.MainForm->left();
    place.window.top -= c.MainForm->top();
    return place;
}

QPointF CentredOverTable(client::Client& c, float width, float height) {
    const forms::TwipsRect over = TablePlaceForWindows(c).window;
    return {(over.width - width) / 2 + over.left, (over.height - height) / 2 + over.top};
}

}  // namespace connection

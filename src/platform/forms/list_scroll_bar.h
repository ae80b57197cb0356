#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace forms {

// The vertical scroll bar a list box shows once its lines outnumber its rows, laid out as the
// classic toolkit draws it: an arrow button at each end, the track between them, and a thumb
// whose length is the visible page's share of the lines and whose place is the first line's.
enum class ScrollBarPart { None, UpArrow, DownArrow, PageUp, PageDown, Thumb };

// The system's scroll bar width, in pixels, at the screen resolution the designs assume.
inline constexpr qreal kScrollBarWidth = 16;

struct ScrollBarLayout {
    QRectF bar;
    QRectF upArrow;
    QRectF downArrow;
    QRectF track;       // between the arrows
    QRectF thumb;       // empty when the track is too short to hold one
    int lastFirst = 0;  // the highest first line, where the last line shows at the bottom

    ScrollBarPart partAt(QPointF at) const;
    // The first line that puts the thumb's top at `thumbTop`, bounded by the scroll range.
    int firstLineForThumbAt(qreal thumbTop) const;
};

// The bar along the right edge of a box of `box` pixels showing `rows` of `count` lines from
// line `first`.
ScrollBarLayout layOutScrollBar(QSizeF box, int first, int rows, int count);

}  // namespace forms

/*
 * Lays out a vertical scroll bar at the right edge of a box: an arrow at each end, the track
 * between them, and a thumb whose length is the rows' share of the lines and whose place is the
 * first line's share of the scroll range. partAt and firstLineForThumbAt map mouse positions back
 * onto that layout, the second undoing the thumb's placement.
 */
#include "platform/forms/list_scroll_bar.h"

#include <algorithm>
#include <cmath>

namespace forms {

namespace {

// The toolkit never draws a thumb shorter than this.
constexpr qreal kMinimumThumb = 8;

// Half-open on the right and bottom, so a point on the edge the arrows share with the track
// belongs to one part only.
bool contains(const QRectF& rect, QPointF at) {
    return at.x() >= rect.left() && at.x() < rect.right() && at.y() >= rect.top() &&
           at.y() < rect.bottom();
}

}  // namespace

ScrollBarLayout layOutScrollBar(QSizeF box, int first, int rows, int count) {
    ScrollBarLayout layout;
    const qreal width = std::min(kScrollBarWidth, box.width());
    const qreal height = box.height();
    layout.bar = QRectF(box.width() - width, 0, width, height);
    // In a box shorter than two arrows the arrows share its height and there is no track.
    const qreal arrow = std::min(width, height / 2);
    layout.upArrow = QRectF(layout.bar.left(), 0, width, arrow);
    layout.downArrow = QRectF(layout.bar.left(), height - arrow, width, arrow);
    layout.track = QRectF(layout.bar.left(), arrow, width, height - 2 * arrow);
    layout.lastFirst = std::max(0, count - rows);
    // A track shorter than the smallest thumb gets no thumb, and partAt then finds only the
    // arrows.
    if (layout.track.height() < kMinimumThumb || count <= 0) return layout;
    const qreal length =
        std::clamp(layout.track.height() * rows / count, kMinimumThumb, layout.track.height());
    const qreal travel = layout.track.height() - length;
    const qreal share =
        layout.lastFirst > 0 ? qreal(std::clamp(first, 0, layout.lastFirst)) / layout.lastFirst : 0;
    layout.thumb = QRectF(layout.bar.left(), layout.track.top() + travel * share, width, length);
    return layout;
}

ScrollBarPart ScrollBarLayout::partAt(QPointF at) const {
    if (!contains(bar, at)) return ScrollBarPart::None;
    if (contains(upArrow, at)) return ScrollBarPart::UpArrow;
    if (contains(downArrow, at)) return ScrollBarPart::DownArrow;
    if (thumb.isEmpty()) return ScrollBarPart::None;
    if (contains(thumb, at)) return ScrollBarPart::Thumb;
    // Presses on the track above the thumb page up, below it page down.
    return at.y() < thumb.top() ? ScrollBarPart::PageUp : ScrollBarPart::PageDown;
}

int ScrollBarLayout::firstLineForThumbAt(qreal thumbTop) const {
    const qreal travel = track.height() - thumb.height();
    if (travel <= 0 || lastFirst <= 0) return 0;
    const qreal share = std::clamp((thumbTop - track.top()) / travel, 0.0, 1.0);
    return int(std::lround(share * lastFirst));
}

}  // namespace forms

/*
 * Paints a scroll bar from its computed layout in a 3-D button style. paintScrollBar fills the
 * track with the highlight colour and lays a dithered face pattern over it. It then darkens the
 * track between the thumb and the end of a held page region, and draws both arrow buttons and the
 * thumb on top. A button is a face-coloured fill with two bevel rings, or a single shadow ring
 * when pressed, and a pressed arrow's triangle shifts one pixel down and right.
 */
#include "platform/forms/scroll_bar_painter.h"

#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

#include "platform/forms/color.h"

namespace forms {

namespace {

// The classic scheme's 3-D colours (system colours 15, 16, 20, 21 and 22).
QColor face() {
    return toQColor(0x8000000F);
}
QColor shadow() {
    return toQColor(0x80000010);
}
QColor highlight() {
    return toQColor(0x80000014);
}
QColor darkShadow() {
    return toQColor(0x80000015);
}
QColor light() {
    return toQColor(0x80000016);
}

// One-pixel lines along the top and left, then the bottom and right, of a rectangle.
void edge(QPainter& painter, const QRect& rect, const QColor& topLeft, const QColor& bottomRight) {
    // The bottom and right lines are drawn after the top and left ones, so the top-right and
    // bottom-left corner pixels end up in the bottom-right colour.
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), topLeft);
    painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), topLeft);
    painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), bottomRight);
    painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), bottomRight);
}

void raisedButton(QPainter& painter, const QRect& rect) {
    painter.fillRect(rect, face());
    // Below two pixels in either direction there is no room for the bevel rings, so the button
    // stays a plain face fill.
    if (rect.width() < 2 || rect.height() < 2) return;
    edge(painter, rect, light(), darkShadow());
    edge(painter, rect.adjusted(1, 1, -1, -1), highlight(), shadow());
}

void flatButton(QPainter& painter, const QRect& rect) {
    painter.fillRect(rect, face());
    edge(painter, rect, shadow(), shadow());
}

// The arrow's triangle, pointing up or down, in the middle of its button.
void arrowGlyph(QPainter& painter, const QRect& button, bool up, int offset) {
    const int size = std::min(button.width(), button.height());
    // For example, a 16-pixel button gives height 4 and halfBase 3.5, so the base spans 8 pixels,
    // 4 on each side of the centre.
    const int height = std::max(1, int(std::lround(size / 4.0)));
    const qreal halfBase = height - 0.5;
    const QPointF centre = QRectF(button).center() + QPointF(offset, offset);
    const qreal tip = up ? centre.y() - height / 2.0 : centre.y() + height / 2.0;
    const qreal base = up ? tip + height : tip - height;
    const QPolygonF triangle({QPointF(centre.x(), tip), QPointF(centre.x() - halfBase - 0.5, base),
                              QPointF(centre.x() + halfBase + 0.5, base)});
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawPolygon(triangle);
    painter.restore();
}

void arrowButton(QPainter& painter, const QRectF& area, bool up, bool pressed) {
    // toAlignedRect takes the smallest whole-pixel rectangle holding the area, and an empty result
    // draws nothing.
    const QRect rect = area.toAlignedRect();
    if (rect.isEmpty()) return;
    if (pressed) {
        flatButton(painter, rect);
    } else {
        raisedButton(painter, rect);
    }
    arrowGlyph(painter, rect, up, pressed ? 1 : 0);
}

}  // namespace

void paintScrollBar(QPainter& painter, const ScrollBarLayout& bar, ScrollBarPart pressed) {
    const QRect track = bar.track.toAlignedRect();
    if (!track.isEmpty()) {
        painter.fillRect(track, highlight());
        painter.fillRect(track, QBrush(face(), Qt::Dense4Pattern));
        // The held part of the track shows dark until the button is released.
        const QRectF held = pressed == ScrollBarPart::PageUp
                                ? QRectF(bar.track.topLeft(), bar.thumb.topRight())
                            : pressed == ScrollBarPart::PageDown
                                ? QRectF(bar.thumb.bottomLeft(), bar.track.bottomRight())
                                : QRectF();
        // Outside PageUp and PageDown, held is an empty rectangle and nothing is darkened; for
        // PageUp it runs from the track's top-left corner to the thumb's top-right corner.
        if (!held.isEmpty()) painter.fillRect(held.toAlignedRect(), darkShadow());
    }
    arrowButton(painter, bar.upArrow, true, pressed == ScrollBarPart::UpArrow);
    arrowButton(painter, bar.downArrow, false, pressed == ScrollBarPart::DownArrow);
    // The thumb is drawn last, so it sits over the track's shading.
    if (!bar.thumb.isEmpty()) raisedButton(painter, bar.thumb.toAlignedRect());
}

}  // namespace forms

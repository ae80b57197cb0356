#include "platform/forms/text_box_painter.h"

#include <QPainter>

#include "platform/forms/text_box.h"

namespace forms {

namespace {

// Draws `text` with its pen starting `x` pixels into the text area.
void drawRun(QPainter& painter, const QRectF& area, qreal x, const QString& text) {
    if (text.isEmpty()) return;
    painter.drawText(QRectF(area.left() + x, area.top(), 1e6, area.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

}  // namespace

void paintTextBox(QPainter& painter, const TextBox& box, const QRectF& rect) {
    painter.fillRect(rect, toQColor(box.backColor()));
    painter.setPen(QColor(128, 128, 128));
    painter.drawRect(rect.adjusted(0, 0, -1, -1));

    const QRectF area = box.textArea();
    const qreal origin = -box.scrollOffset();
    const QFont font = toQFont(box.font());
    const QString& text = box.text();
    const bool focused = box.hasFocus();
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    painter.setFont(font);
    painter.setPen(toQColor(box.foreColor()));
    if (const QString& composing = box.composition(); !composing.isEmpty()) {
        // The composition stands at the caret, underlined, and pushes the rest along.
        const int caret = box.caret();
        drawRun(painter, area, origin, text.left(caret));
        const qreal start = origin + box.advanceTo(caret);
        QFont underlined = font;
        underlined.setUnderline(true);
        painter.setFont(underlined);
        drawRun(painter, area, start, composing);
        painter.setFont(font);
        drawRun(painter, area, start + QFontMetricsF(font).horizontalAdvance(composing),
                text.mid(caret));
    } else {
        drawRun(painter, area, origin, text);
        // The edit control shows its selection only while it has the focus.
        if (focused && box.selLength() > 0) {
            const qreal from = origin + box.advanceTo(box.selStart());
            const qreal to = origin + box.advanceTo(box.selStart() + box.selLength());
            const QRectF selected(area.left() + from, area.top(), to - from, area.height());
            painter.fillRect(selected, toQColor(kSystemHighlight));
            painter.save();
            painter.setClipRect(selected, Qt::IntersectClip);
            painter.setPen(toQColor(kSystemHighlightText));
            drawRun(painter, area, origin, text);
            painter.restore();
        }
    }
    if (focused) painter.fillRect(box.caretRect(), toQColor(box.foreColor()));
    painter.restore();
}

}  // namespace forms

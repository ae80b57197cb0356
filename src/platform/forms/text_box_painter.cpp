#include "platform/forms/text_box_painter.h"

#include <QPainter>

#include "platform/forms/form.h"
#include "platform/forms/text_box.h"

namespace forms {

void paintTextBox(QPainter& painter, const TextBox& box, const QRectF& rect) {
    painter.fillRect(rect, toQColor(box.backColor()));
    painter.setPen(QColor(128, 128, 128));
    painter.drawRect(rect.adjusted(0, 0, -1, -1));

    const QRectF area = box.textArea();
    // The edit control has the focus only while its window is the active one: the caret and
    // the selection show only then, and no selection while an input method composes.
    const bool focused = box.hasFocus() && box.form().holdsKeys();
    QList<QTextLayout::FormatRange> selections;
    if (focused && box.selLength() > 0 && box.composition().isEmpty()) {
        QTextLayout::FormatRange selected;
        selected.start = box.selStart();
        selected.length = box.selLength();
        selected.format.setBackground(toQColor(kSystemHighlight));
        selected.format.setForeground(toQColor(kSystemHighlightText));
        selections.append(selected);
    }
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    painter.setPen(toQColor(box.foreColor()));
    // The line as measured: the composition at the caret, underlined, pushing the rest along.
    box.line().draw(painter, area.left() - box.scrollOffset(), area.top(), area.height(),
                    selections);
    if (focused) painter.fillRect(box.caretRect(), toQColor(box.foreColor()));
    painter.restore();
}

}  // namespace forms

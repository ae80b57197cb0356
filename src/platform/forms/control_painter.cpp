#include "platform/forms/control_painter.h"

#include <QPainter>
#include <cmath>

#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/list_box.h"
#include "platform/forms/picture_blit.h"
#include "platform/forms/picture_box.h"
#include "platform/forms/scroll_bar_painter.h"
#include "platform/forms/text_box.h"
#include "platform/forms/text_box_painter.h"

namespace forms {

namespace {

constexpr int kTextMargin = 2;

void paintImage(QPainter& painter, const Image& image, const QRectF& rect) {
    if (image.picture().isEmpty()) return;
    if (image.stretch()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(rect, image.picture().image());
    } else {
        drawPicture(painter, QPoint(0, 0), image.picture().image());
    }
}

int alignmentFlags(Alignment alignment) {
    switch (alignment) {
        case Alignment::Right:
            return Qt::AlignRight;
        case Alignment::Center:
            return Qt::AlignHCenter;
        case Alignment::Left:
            break;
    }
    return Qt::AlignLeft;
}

void paintLabel(QPainter& painter, const Label& label, const QRectF& rect) {
    if (!label.transparent()) painter.fillRect(rect, toQColor(label.backColor()));
    painter.setFont(toQFont(label.font()));
    painter.setPen(toQColor(label.foreColor()));
    QString text = label.caption();
    text.replace("\r\n", "\n");
    painter.drawText(rect, alignmentFlags(label.alignment()) | Qt::AlignTop | Qt::TextWrapAnywhere,
                     text);
}

void paintPictureBox(QPainter& painter, const PictureBox& box, const QRectF& rect) {
    // The main window's largest area is a picture box the size of its picture: filling it first
    // doubled the cost of drawing it.
    if (!box.surface().covers(rect.size().toSize()))
        painter.fillRect(rect, toQColor(box.backColor()));
    box.surface().drawOn(painter);
}

void paintFrame(QPainter& painter, const QRectF& rect) {
    painter.setPen(QColor(128, 128, 128));
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
}

void paintListBox(QPainter& painter, const ListBox& list, const QRectF& rect) {
    painter.fillRect(rect, toQColor(list.backColor()));
    // The frame goes first: a row is one pixel taller than the font's size, and the tallest
    // glyphs of the Chinese font fill it from edge to edge, so a frame drawn over the lines cut
    // the tops off a one-row list's text.
    paintFrame(painter, rect);
    const QRectF inside = rect.adjusted(1, 1, -1, -1);
    painter.setFont(toQFont(list.font()));
    // The lines give the scroll bar its strip along the right edge.
    const std::optional<ScrollBarLayout> bar = list.scrollBarIn(rect.size());
    const qreal textWidth = bar ? bar->bar.left() : rect.width();
    const qreal rowHeight = list.itemHeight();
    qreal y = 0;
    for (int row = list.topIndex(); row < list.listCount() && y < rect.height(); ++row) {
        const QRectF rowRect(0, y, textWidth, rowHeight);
        const bool selected = row == list.listIndex();
        if (selected) painter.fillRect(rowRect & inside, toQColor(kSystemHighlight));
        painter.setPen(toQColor(selected ? kSystemHighlightText : list.foreColor()));
        painter.drawText(rowRect.adjusted(kTextMargin, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         list.list(row));
        y += rowHeight;
    }
    if (bar) paintScrollBar(painter, *bar, list.pressedPart());
}

}  // namespace

void paintControl(QPainter& painter, const Control& control, const QRectF& rect) {
    switch (control.kind()) {
        case ControlKind::Image:
            return paintImage(painter, static_cast<const Image&>(control), rect);
        case ControlKind::Label:
            return paintLabel(painter, static_cast<const Label&>(control), rect);
        case ControlKind::PictureBox:
            return paintPictureBox(painter, static_cast<const PictureBox&>(control), rect);
        case ControlKind::TextBox:
            return paintTextBox(painter, static_cast<const TextBox&>(control), rect);
        case ControlKind::ListBox:
            return paintListBox(painter, static_cast<const ListBox&>(control), rect);
    }
}

}  // namespace forms

/*
 * Answers an input method's questions about a text box from the box's own state, and passes a
 * view's updates and resets on to the application's input method. Rectangles are taken in the
 * box's pixels, moved by boxInView into the view's coordinates and rounded outward to whole
 * pixels. Queries not handled here get an empty QVariant.
 */
#include "platform/forms/text_box_input_method.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QRect>

#include "platform/forms/text_box.h"

namespace forms {

QVariant textBoxInputMethodQuery(const TextBox& box, QPointF boxInView,
                                 Qt::InputMethodQuery query) {
    switch (query) {
        case Qt::ImEnabled:
            return box.enabled();
        case Qt::ImCursorRectangle:
        case Qt::ImAnchorRectangle:
            return box.caretRect().translated(boxInView).toAlignedRect();
        case Qt::ImInputItemClipRectangle:
            return box.textArea().translated(boxInView).toAlignedRect();
        case Qt::ImFont:
            return toQFont(box.font());
        case Qt::ImCursorPosition:
            return box.caret();
        case Qt::ImAnchorPosition:
            // The anchor is the other end of the selection. With SelStart 2, SelLength 3 and the
            // caret at 2, the anchor is 5; with the caret at 5, it is 2. With nothing selected,
            // both ends are the caret.
            return box.caret() == box.selStart() ? box.selStart() + box.selLength()
                                                 : box.selStart();
        // The text an input method may replace around the caret (replacementByUser).
        case Qt::ImSurroundingText:
            return box.text();
        case Qt::ImCurrentSelection:
            return box.text().mid(box.selStart(), box.selLength());
        case Qt::ImMaximumTextLength:
            return box.maxLength() > 0 ? QVariant(box.maxLength()) : QVariant();
        case Qt::ImHints:
            return int(Qt::ImhNone);
        case Qt::ImReadOnly:
            return box.locked();
        default:
            return {};
    }
}

void InputMethodLink::update(Qt::InputMethodQueries queries) {
    QGuiApplication::inputMethod()->update(queries);
}

void InputMethodLink::reset() {
    QGuiApplication::inputMethod()->reset();
}

}  // namespace forms

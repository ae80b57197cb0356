#pragma once

#include <QRectF>

class QPainter;

namespace forms {

class TextBox;

// Draws a text box as the edit control does, in the box's own pixels: its frame, the text
// scrolled to keep the caret in view, the selection highlighted and the caret while it has the
// focus, and an input method's composition underlined at the caret.
void paintTextBox(QPainter& painter, const TextBox& box, const QRectF& rect);

}  // namespace forms

#pragma once

#include <QPointF>
#include <QVariant>

namespace forms {

class TextBox;

// What an input method asks of the text box that has the focus: the caret's rectangle (where
// its candidate window goes) in the coordinates of the view whose client area starts at
// `boxInView` less the box's place, the font, the text around the caret and the selection.
QVariant textBoxInputMethodQuery(const TextBox& box, QPointF boxInView, Qt::InputMethodQuery query);

}  // namespace forms

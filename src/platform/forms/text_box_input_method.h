#pragma once

#include <QPointF>
#include <QVariant>

namespace forms {

class TextBox;

// What an input method asks of the text box that has the focus: the caret's rectangle (where
// its candidate window goes) in the coordinates of the view whose client area starts at
// `boxInView` less the box's place, the font, the text around the caret and the selection.
QVariant textBoxInputMethodQuery(const TextBox& box, QPointF boxInView, Qt::InputMethodQuery query);

// What a view tells the system's input method: Qt's, unless a test listens in its place.
class InputMethodLink {
  public:
    virtual ~InputMethodLink() = default;
    // The focused box's state changed (the answers to these queries), or the focus itself.
    virtual void update(Qt::InputMethodQueries queries);
    // The box dropped the composition: the input method drops its own and its candidates.
    virtual void reset();
};

}  // namespace forms

#pragma once

#include <QRect>

namespace forms {

class Form;

// Places a window centred over another (a secondary window over the main one):
// Top = (other height - own height) / 2 + other top, Left likewise.
void centreOver(Form& window, const Form& over);

// Where the model places a window on the screen, in screen pixels: its Left and Top count from
// the primary monitor's corner.
QRect screenPlaceOf(const Form& window);

}  // namespace forms

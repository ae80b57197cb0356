#pragma once

#include <QRect>

#include "platform/forms/color.h"
#include "platform/forms/form.h"
#include "platform/forms/forms.h"
#include "platform/forms/units.h"

namespace forms_x11_test {

// A borderless window of one colour at a place in screen pixels.
class PlainWindow : public forms::Form {
  public:
    PlainWindow(forms::Forms& forms, const QRect& place, forms::OleColor colour) : Form(forms) {
        setBorderless(true);
        setBackColor(colour);
        move(forms::pixelsToTwips(float(place.x())), forms::pixelsToTwips(float(place.y())),
             forms::pixelsToTwips(float(place.width())),
             forms::pixelsToTwips(float(place.height())));
    }
};

}  // namespace forms_x11_test

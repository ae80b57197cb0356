/*
 * Places forms relative to each other and to the screen: one form centred over another by Left and
 * Top, or a form's place in twips turned into screen pixels counted from the primary monitor's
 * corner.
 */
#include "platform/forms/placement.h"

#include <cmath>

#include "platform/forms/form.h"
#include "platform/forms/units.h"
#include "platform/window_manager/primary_monitor.h"

namespace forms {

void centreOver(Form& window, const Form& over) {
    window.move((over.width() - window.width()) / 2 + over.left(),
                (over.height() - window.height()) / 2 + over.top());
}

QRect screenPlaceOf(const Form& window) {
    // Each of Left, Top, Width and Height is rounded on its own, halves away from zero.
    const auto pixels = [](float twips) { return int(std::lround(twipsToPixels(twips))); };
    return QRect(pixels(window.left()), pixels(window.top()), pixels(window.width()),
                 pixels(window.height()))
        .translated(window_manager::primaryMonitorCorner());
}

}  // namespace forms

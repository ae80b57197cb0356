#pragma once

#include <QImage>
#include <QPainter>
#include <initializer_list>

#include "platform/forms/form.h"
#include "platform/forms/render.h"
#include "platform/forms/units.h"

namespace table_test {

// The table as it stands on the desk: the table window with the windows shown over it.
inline QImage Desk(forms::Form& table, std::initializer_list<forms::Form*> over) {
    QImage desk = forms::renderWindow(table);
    QPainter painter(&desk);
    for (forms::Form* window : over) {
        if (!window->visible()) continue;
        const QPointF at(forms::twipsToPixels(window->left() - table.left()),
                         forms::twipsToPixels(window->top() - table.top()));
        painter.drawImage(at, forms::renderWindow(*window));
    }
    return desk;
}

}  // namespace table_test

#pragma once

#include <QMenu>
#include <functional>
#include <memory>

#include "platform/forms/popup_menu.h"

class QWidget;

namespace forms {

// A control's pop-up menu as a Qt menu over `parent`: `chosen` hears the index of the entry
// picked. Each entry's bracketed letter is its key while the menu is open.
std::unique_ptr<QMenu> makePopupMenu(QWidget& parent, const PopupMenu& menu,
                                     std::function<void(int)> chosen);

}  // namespace forms

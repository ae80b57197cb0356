#pragma once

#include <QPointF>
#include <QString>
#include <vector>

namespace forms {

class Control;

// One entry of a control's pop-up menu, with the text the player sees ("复制(C)": the letter
// in brackets is the entry's key while the menu is open).
struct MenuEntry {
    QString text;
    bool enabled = true;
    bool separatorBefore = false;
};

// A pop-up menu a control opened (a text box's edit menu), until the player picks an entry or
// closes it. `at` is where it opened, in the window's client pixels. `id` tells this opening
// from every other of the window, so a pick or a closing reported late for an earlier menu
// leaves a later one alone.
struct PopupMenu {
    int id = 0;
    Control* owner = nullptr;
    std::vector<MenuEntry> entries;
    QPointF at;
};

}  // namespace forms

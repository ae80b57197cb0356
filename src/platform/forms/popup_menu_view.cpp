#include "platform/forms/popup_menu_view.h"

#include <QAction>

namespace forms {

namespace {

// "复制(C)" becomes "复制(&C)": the letter in the last brackets is the entry's key.
QString withMnemonic(QString text) {
    text.replace(u'&', QStringLiteral("&&"));
    const qsizetype open = text.lastIndexOf(u'(');
    if (open >= 0 && open + 2 < text.size() && text[open + 2] == u')') text.insert(open + 1, u'&');
    return text;
}

}  // namespace

std::unique_ptr<QMenu> makePopupMenu(QWidget& parent, const PopupMenu& menu,
                                     std::function<void(int)> chosen) {
    auto qmenu = std::make_unique<QMenu>(&parent);
    for (std::size_t i = 0; i < menu.entries.size(); ++i) {
        const MenuEntry& entry = menu.entries[i];
        if (entry.separatorBefore) qmenu->addSeparator();
        QAction* action = qmenu->addAction(withMnemonic(entry.text));
        action->setEnabled(entry.enabled);
        QObject::connect(action, &QAction::triggered, [chosen, index = int(i)] { chosen(index); });
    }
    return qmenu;
}

}  // namespace forms

#include "platform/forms/popup_menu_view.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWindow>

#include "platform/xcb/toolkit_connection.h"
#include "platform/xcb/window_tree.h"

namespace forms {

namespace {

// "复制(C)" becomes "复制(&C)": the letter in the last brackets is the entry's key.
QString withMnemonic(QString text) {
    text.replace(u'&', QStringLiteral("&&"));
    const qsizetype open = text.lastIndexOf(u'(');
    if (open >= 0 && open + 2 < text.size() && text[open + 2] == u')') text.insert(open + 1, u'&');
    return text;
}

// Whether the X server shows `widget`'s window under the pointer: another program's window over
// it at that point takes the press itself.
bool pointerOnWindowOf(const QWidget& widget) {
    xcb_connection_t* connection = platform::xcb::toolkitXConnection();
    const xcb_window_t window = platform::xcb::xWindowNow(*widget.window());
    if (!connection || window == XCB_WINDOW_NONE) return true;
    const auto pointer = platform::xcb::queryPointer(connection, window);
    return pointer && platform::xcb::pointerLeadsTo(connection, pointer->root, window);
}

// A press outside the open menu closes it and goes on to the window it landed on, as on Windows,
// where the menu leaves that press in the queue: a toolbar button clicked while the chat line's
// menu is up is pressed. Qt's X11 platform drops it with the menu. Its release follows by
// itself, as Qt sends the release to the widget that took the press.
class PassingMenu : public QMenu {
  public:
    using QMenu::QMenu;

  protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (!passedOn(*event)) QMenu::mousePressEvent(event);
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        if (!passedOn(*event)) QMenu::mouseDoubleClickEvent(event);
    }

  private:
    bool passedOn(const QMouseEvent& press) {
        const QPoint at = press.globalPosition().toPoint();
        if (geometry().contains(at)) return false;
        hide();
        const QPointer<QWidget> landed = QApplication::widgetAt(at);
        if (!landed || landed->window() == this || !pointerOnWindowOf(*landed)) return true;
        QWindow* window = landed->window()->windowHandle();
        if (!window) return true;
        // Through the window, as the window system's own press comes: the window then sends
        // the release to the widget pressed.
        const QPointF inWindow = window->mapFromGlobal(press.globalPosition());
        QMouseEvent passed(QEvent::MouseButtonPress, inWindow, inWindow, press.globalPosition(),
                           press.button(), press.buttons(), press.modifiers(),
                           press.pointingDevice());
        passed.setTimestamp(press.timestamp());
        QApplication::sendEvent(window, &passed);
        return true;
    }
};

}  // namespace

std::unique_ptr<QMenu> makePopupMenu(QWidget& parent, const PopupMenu& menu,
                                     std::function<void(int)> chosen) {
    std::unique_ptr<QMenu> qmenu = std::make_unique<PassingMenu>(&parent);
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

#pragma once

// The text box behind its window's Qt view, as its tests drive it: the table window with its chat
// line shown and focused, the input method the view tells, and what the tests read off the
// rendered window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QMenu>
#include <QRect>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/form_view.h"
#include "platform/forms/testing/driver.h"
#include "platform/runtime/scheduler.h"
#include "sample_windows.h"
#include "support/scripted_input_method.h"

namespace forms_test {

namespace drive = forms::testing;
using support::Dropping;
using support::ScriptedInputMethod;
using support::ToldInputMethod;

// The table's chat line as the client lays it out: 250 x 33 pixels, the default font.
class ChatLineWindow : public forms::Form {
  public:
    explicit ChatLineWindow(forms::Forms& forms) : Form(forms) {
        move(0, 0, 4050, 795);
        Chat.move(150, 150, 3750, 495);
    }
    forms::TextBox Chat{*this, "Chat"};
};

inline QRect caretInView(const forms::TextBox& box) {
    return box.caretRect().translated(box.rectInForm().topLeft()).toAlignedRect();
}

inline QAction* menuEntry(QMenu& menu, const QString& text) {
    for (QAction* action : menu.actions()) {
        if (action->text() == text) return action;
    }
    return nullptr;
}

class TextBoxViewTest : public ::testing::Test {
  protected:
    TextBoxViewTest() {
        forms::attachView(table);
        view = dynamic_cast<forms::FormView*>(table.view());
        if (view) view->setInputMethodLink(std::make_unique<ToldInputMethod>(*view, told));
        table.show();
        // The window takes the keys, so Qt's input method serves it.
        if (view) view->activateWindow();
        QCoreApplication::processEvents();
        drive::click(table.Chat);
        log.clear();
        told.clear();
    }

    void send(QEvent& event) { QApplication::sendEvent(view, &event); }
    // The input method the view tells from now on, scripted to drop its composition so.
    ScriptedInputMethod& useInputMethod(Dropping dropping) {
        auto scripted = std::make_unique<ScriptedInputMethod>(*view, told, dropping);
        ScriptedInputMethod& used = *scripted;
        if (view) view->setInputMethodLink(std::move(scripted));
        return used;
    }
    void compose(const QString& text, int cursor) {
        QInputMethodEvent composing(text, {{QInputMethodEvent::Cursor, cursor, 1, QVariant()}});
        send(composing);
    }

    platform::Scheduler scheduler{platform::Scheduler::Mode::Virtual};
    forms::Forms forms{scheduler};
    EventLog log;
    std::vector<std::string> told;
    TableWindow& table = forms.create<TableWindow>(log);
    forms::FormView* view = nullptr;
};

// Pixels of the rendered window that are drawn in the text's colour.
inline bool inked(const QImage& image, int x, int y) {
    return qGray(image.pixel(x, y)) < 100;
}

// The longest run of inked pixels along one row of `area`: the composition's underline.
inline QRect longestInkedRow(const QImage& image, const QRect& area) {
    QRect best;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        int start = -1;
        for (int x = area.left(); x <= area.right() + 1; ++x) {
            const bool ink = x <= area.right() && inked(image, x, y);
            if (ink && start < 0) start = x;
            if (!ink && start >= 0) {
                if (x - start > best.width()) best = QRect(start, y, x - start, 1);
                start = -1;
            }
        }
    }
    return best;
}

// The columns of `area` inked over all of the rows from `top` to `bottom`: the caret.
inline std::vector<int> inkedColumns(const QImage& image, const QRect& area, int top, int bottom) {
    std::vector<int> columns;
    for (int x = area.left(); x <= area.right(); ++x) {
        bool whole = true;
        for (int y = top; y <= bottom && whole; ++y) whole = inked(image, x, y);
        if (whole) columns.push_back(x);
    }
    return columns;
}

}  // namespace forms_test

// The text box's edit menu: opened over a composition, while an input method sends a word, its
// picks, and a pick in a later menu.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>

#include "platform/forms/form_view.h"
#include "platform/forms/render.h"
#include "text_box_view.h"

namespace forms_test {
namespace {

using support::nameOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

// The edit menu opened over a composition completes it first, as the edit control completes
// one at a click: the line is then as under the menu opened over plain text. The composition
// went in once, the line keeps the keys (its caret shows), and what is typed next goes in.
class TheEditMenuOverAComposition : public TextBoxViewTest,
                                    public ::testing::WithParamInterface<Dropping> {};

TEST_P(TheEditMenuOverAComposition, LeavesTheLineAsOverPlainText) {
    ASSERT_NE(view, nullptr);
    ScriptedInputMethod& inputMethod = useInputMethod(GetParam());
    inputMethod.compose(QStringLiteral("ni hao"));
    drive::rightClick(table.Chat);
    QPointer<QMenu> menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu);
    QCoreApplication::processEvents();
    inputMethod.deliverLate();
    menu->hide();  // Esc
    // The X server gives the window its keys back as the menu's grab ends; the offscreen
    // platform leaves that to the test.
    view->activateWindow();
    QCoreApplication::processEvents();
    ASSERT_EQ(QGuiApplication::focusObject(), view);
    inputMethod.deliverLate();
    EXPECT_EQ(table.Chat.text(), QStringLiteral("ni hao"));
    EXPECT_EQ(table.Chat.composition(), "");
    EXPECT_TRUE(table.holdsKeys());
    const QRect caret = caretInView(table.Chat);
    const QRect area = table.Chat.rectInForm().toAlignedRect().adjusted(2, 2, -2, -2);
    EXPECT_EQ(
        inkedColumns(forms::renderWindow(table), area, caret.top() + 1, caret.bottom() - 1).size(),
        1u)
        << "no caret";
    inputMethod.commit(QStringLiteral("，"));
    EXPECT_EQ(table.Chat.text(), QStringLiteral("ni hao，"));
}

INSTANTIATE_TEST_SUITE_P(TextBoxView, TheEditMenuOverAComposition,
                         ::testing::Values(Dropping::Quietly, Dropping::ReportingNoneLater,
                                           Dropping::CommittingItAtOnce,
                                           Dropping::CommittingItLater),
                         [](const auto& info) { return "ToAnInputMethod" + nameOf(info.param); });

// What an input method sends the window while its own edit menu is up (Qt's input method then
// serves the menu) is not the keys leaving the program: the line keeps them.
TEST_F(TextBoxViewTest, TheInputMethodsWordWhileTheEditMenuIsUpLeavesTheKeysWithTheLine) {
    ASSERT_NE(view, nullptr);
    table.Chat.setText("ab");
    drive::rightClick(table.Chat);
    QPointer<QMenu> menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu);
    QCoreApplication::processEvents();
    ASSERT_NE(QGuiApplication::focusObject(), view) << "the menu never took Qt's focus";
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("好"));
    send(commit);
    EXPECT_TRUE(table.holdsKeys());
    EXPECT_EQ(table.Chat.text(), QStringLiteral("好ab"));  // typed at the caret, the start
}

TEST_F(TextBoxViewTest, ARightClickPopsUpTheEditMenuWhosePickActs) {
    ASSERT_NE(view, nullptr);
    table.Chat.setText("hello");
    drive::rightClick(table.Chat);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    QAction* selectAll = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) continue;
        texts << action->text();
        if (action->text() == QStringLiteral("全选(&A)")) selectAll = action;
    }
    EXPECT_EQ(texts, (QStringList{"撤消(&U)", "剪切(&T)", "复制(&C)", "粘贴(&P)", "删除(&D)",
                                  "全选(&A)"}));
    ASSERT_NE(selectAll, nullptr);
    selectAll->trigger();
    menu->hide();
    QCoreApplication::processEvents();
    EXPECT_EQ(table.Chat.selLength(), 5);
    EXPECT_FALSE(table.popupMenu().has_value());
}

// A pick in a later menu stands although the earlier menu's closing reaches the window after
// the later one opened; a window that hides takes its menu off the screen, and a pick there
// edits nothing.
TEST_F(TextBoxViewTest, AnEditMenuKeepsItsPickAfterAnEarlierOnesLateClosing) {
    ASSERT_NE(view, nullptr);
    table.Chat.setText("hello");
    drive::rightClick(table.Chat);
    auto* first = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(first, nullptr);
    first->hide();  // a press beside it closes it; the window hears of it from the event loop
    drive::rightClick(table.Chat);
    QPointer<QMenu> second = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(second);
    QCoreApplication::processEvents();
    QAction* selectAll = menuEntry(*second, QStringLiteral("全选(&A)"));
    ASSERT_NE(selectAll, nullptr);
    selectAll->trigger();
    EXPECT_EQ(table.Chat.selLength(), 5);
    second->hide();
    QCoreApplication::processEvents();

    drive::rightClick(table.Chat);
    QPointer<QMenu> third = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(third);
    table.hide();
    EXPECT_TRUE(!third || !third->isVisible());
    if (third) menuEntry(*third, QStringLiteral("删除(&D)"))->trigger();
    EXPECT_EQ(table.Chat.text(), "hello");
}

}  // namespace
}  // namespace forms_test

// The text box behind its window's Qt view: an input method's composition at the caret, its
// commit typed within MaxLength, the text it replaces, the caret's rectangle it asks for, what
// the view tells it, and the keys Qt delivers.
#include "text_box_view.h"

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

namespace forms_test {
namespace {

using support::nameOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

TEST_F(TextBoxViewTest, ACompositionShowsAtTheCaretAndItsCommitIsTypedCharacterByCharacter) {
    ASSERT_NE(view, nullptr);
    table.Chat.setText("ab");
    table.Chat.setSelStart(2);
    log.clear();
    const QRect atCaret = view->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    EXPECT_EQ(atCaret, caretInView(table.Chat));
    EXPECT_TRUE(table.Chat.rectInForm().toAlignedRect().contains(atCaret));

    QInputMethodEvent composing(QStringLiteral("ni"),
                                {{QInputMethodEvent::Cursor, 2, 1, QVariant()}});
    send(composing);
    EXPECT_EQ(table.Chat.composition(), "ni");
    EXPECT_EQ(table.Chat.text(), "ab");
    EXPECT_TRUE(log.empty());
    // The candidate window goes beside the caret, now after the composition.
    const QRect whileComposing = view->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    EXPECT_EQ(whileComposing, caretInView(table.Chat));
    EXPECT_GT(whileComposing.left(), atCaret.left());

    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("你好x"));
    send(commit);
    EXPECT_EQ(table.Chat.composition(), "");
    EXPECT_EQ(table.Chat.text(), QStringLiteral("ab你好"));  // the handler swallows x
    EXPECT_THAT(log,
                ElementsAre("Chat_KeyPress(20320)", "Chat_Change(ab你)", "Chat_KeyPress(22909)",
                            "Chat_Change(ab你好)", "Chat_KeyPress(120)"));
}

// Qt asks again as the focus moves, so its input method goes off with the text box's focus
// and comes back with it.
TEST_F(TextBoxViewTest, TheInputMethodIsOnOnlyWhileATextBoxHasTheFocus) {
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->inputMethodQuery(Qt::ImEnabled).toBool());
    drive::click(table, QPointF(300, 150));  // the table picture
    EXPECT_FALSE(view->inputMethodQuery(Qt::ImEnabled).toBool());
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), "update(off)");
    drive::click(table.Chat);
    EXPECT_EQ(told.back(), "update(on)");
}

// A commit goes in by whole characters as far as MaxLength lets, as the composition the box
// completes itself does: a letter keeps its accent and an emoji its modifier, or neither goes.
struct Fitting {
    const char* name;
    QString typed;
    int room;  // UTF-16 units left below MaxLength
    QString kept;
};
void PrintTo(const Fitting& fitting, std::ostream* out) {
    *out << fitting.name;
}

class ACommitAtMaxLength : public TextBoxViewTest, public ::testing::WithParamInterface<Fitting> {};

TEST_P(ACommitAtMaxLength, GoesInByWholeCharactersLikeACompletedComposition) {
    ASSERT_NE(view, nullptr);
    const Fitting& fitting = GetParam();
    table.Chat.setMaxLength(2 + fitting.room);
    const auto restart = [&] {
        table.Chat.setText("ab");
        table.Chat.setSelStart(2);
    };
    restart();
    QInputMethodEvent commit;
    commit.setCommitString(fitting.typed);
    send(commit);
    EXPECT_EQ(table.Chat.text(), "ab" + fitting.kept) << "committed";

    restart();
    compose(fitting.typed, int(fitting.typed.size()));
    drive::click(table, QPointF(300, 150));
    EXPECT_EQ(table.Chat.text(), "ab" + fitting.kept) << "completed";
}

INSTANTIATE_TEST_SUITE_P(
    TextBoxView, ACommitAtMaxLength,
    ::testing::Values(
        Fitting{"AnAccentedLetterWithoutRoomForItsMark", QStringLiteral("e\u0301"), 1, ""},
        Fitting{"AnAccentedLetterWithRoom", QStringLiteral("e\u0301"), 2,
                QStringLiteral("e\u0301")},
        Fitting{"AnEmojiWithoutRoomForItsModifier", QStringLiteral("👍🏽"), 3, ""},
        Fitting{"AnEmojiWithRoom", QStringLiteral("👍🏽"), 4, QStringLiteral("👍🏽")},
        Fitting{"AWordCutAfterItsLastWholeCharacter", QStringLiteral("ae\u0301"), 2,
                QStringLiteral("a")}),
    [](const auto& info) { return std::string(info.param.name); });

// An input method that offers a correction replaces the text it names around the caret.
TEST_F(TextBoxViewTest, AnInputMethodReplacesTheTextItNamesAroundTheCaret) {
    ASSERT_NE(view, nullptr);
    table.Chat.setText("hello wrold");
    table.Chat.setSelStart(11);
    EXPECT_EQ(view->inputMethodQuery(Qt::ImSurroundingText).toString(), "hello wrold");
    QInputMethodEvent correction;
    correction.setCommitString(QStringLiteral("world"), -5, 5);
    send(correction);
    EXPECT_EQ(table.Chat.text(), "hello world");
    EXPECT_EQ(table.Chat.selStart(), 11);
}

TEST_F(TextBoxViewTest, CtrlVFromTheKeyboardPastesAndAltCTypesNothing) {
    ASSERT_NE(view, nullptr);
    drive::setClipboardText("hi");
    QKeyEvent ctrlV(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    send(ctrlV);
    EXPECT_EQ(table.Chat.text(), "hi");
    EXPECT_THAT(log, Contains("Chat_KeyPress(22)"));
    log.clear();
    QKeyEvent altC(QEvent::KeyPress, Qt::Key_C, Qt::AltModifier, QStringLiteral("c"));
    send(altC);
    EXPECT_EQ(table.Chat.text(), "hi");
    EXPECT_THAT(log, ElementsAre("Chat_KeyDown(67)"));
}

}  // namespace
}  // namespace forms_test

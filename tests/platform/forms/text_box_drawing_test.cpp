// How the text box looks behind its view: the caret only while its window has the keys, a
// composition at the end of a full line in view with the caret at its cursor, and the chat
// line's looks saved for a person to see.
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

// The edit control has the focus only while its window is the active one: no caret shows in the
// chat line while another window of the program, or another program, has the keys, and it shows
// again once the table is active.
TEST_F(TextBoxViewTest, TheCaretShowsOnlyWhileItsWindowIsTheActiveOne) {
    ASSERT_NE(view, nullptr);
    auto& other = forms.create<ChatLineWindow>();
    other.show();
    const QRect caret = caretInView(table.Chat);
    const QRect area = table.Chat.rectInForm().toAlignedRect().adjusted(2, 2, -2, -2);
    const auto caretColumns = [&] {
        return inkedColumns(forms::renderWindow(table), area, caret.top() + 1, caret.bottom() - 1);
    };
    EXPECT_EQ(caretColumns(), std::vector<int>{caret.left()});
    other.setFocus();
    EXPECT_TRUE(caretColumns().empty());
    table.setFocus();
    EXPECT_EQ(caretColumns(), std::vector<int>{caret.left()});

    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    send(out);
    EXPECT_TRUE(caretColumns().empty()) << "another program has the keys";
    table.activateByUser();
    EXPECT_EQ(caretColumns(), std::vector<int>{caret.left()});
}

// Pinyin typed at the end of a line that already fills the box: the line scrolls to show the
// whole underlined composition, as typing it would, and the caret stands where the input
// method's cursor says, at the composition's start or end.
class ACompositionAtTheEndOfAFullLine : public TextBoxViewTest,
                                        public ::testing::WithParamInterface<int> {};

TEST_P(ACompositionAtTheEndOfAFullLine, IsDrawnInsideTheBoxWithTheCaretAtItsCursor) {
    ASSERT_NE(view, nullptr);
    const QString line = QStringLiteral("Korvash 牌局开始了，大家好！The line is full");
    table.Chat.setText(line);
    table.Chat.setSelStart(int(line.size()));
    ASSERT_GT(table.Chat.advanceTo(int(line.size())), table.Chat.textArea().width());
    const QString pinyin = QStringLiteral("ni hao");
    const int cursor = GetParam();
    compose(pinyin, cursor);

    const QImage image = forms::renderWindow(table);
    const QPointF box = table.Chat.rectInForm().topLeft();
    const QRect area = table.Chat.textArea().translated(box).toAlignedRect();
    const QRect underline = longestInkedRow(image, area);
    const qreal width = QFontMetricsF(forms::toQFont(table.Chat.font())).horizontalAdvance(pinyin);
    EXPECT_GE(underline.width(), width - 2)
        << "underline " << underline.left() << ".." << underline.right() << " in " << area.left()
        << ".." << area.right();
    const QRect caret = caretInView(table.Chat);
    const std::vector<int> columns = inkedColumns(image, area, caret.top() + 1, caret.bottom() - 1);
    ASSERT_EQ(columns.size(), 1u);
    const int expected = cursor == 0 ? underline.left() : underline.right() + 1;
    EXPECT_NEAR(columns.front(), expected, 1);
    // The candidate window is asked to stand by that caret.
    EXPECT_EQ(view->inputMethodQuery(Qt::ImCursorRectangle).toRect(), caret);
}

INSTANTIATE_TEST_SUITE_P(TextBoxView, ACompositionAtTheEndOfAFullLine, ::testing::Values(0, 6),
                         [](const auto& info) {
                             return std::string(info.param == 0 ? "CursorAtItsStart"
                                                                : "CursorAtItsEnd");
                         });

// The chat line's three looks, saved for a person to see (screenshots/ in the build folder):
// 60 characters typed, part of them selected, and a composition at the caret.
TEST(TextBoxPictures, TheChatLineLongSelectedAndComposing) {
    platform::Scheduler scheduler{platform::Scheduler::Mode::Virtual};
    forms::Forms forms{scheduler};
    auto& window = forms.create<ChatLineWindow>();
    window.show();
    drive::typeText(
        window.Chat,
        QStringLiteral("Korvash 牌局开始了，大家好！This line runs past the box: 0123456789abc"));
    ASSERT_EQ(window.Chat.text().size(), 60);
    const auto shots = std::filesystem::path(KORVASH_BUILD_DIR) / "screenshots";
    std::filesystem::create_directories(shots);
    const auto save = [&](const char* name) {
        const QImage image = forms::renderWindow(window);
        EXPECT_TRUE(image.save(QString::fromStdString((shots / name).string())));
        return image;
    };
    const QImage typed = save("text-box-60-characters.png");

    for (int i = 0; i < 8; ++i) drive::pressKey(window, forms::key::Left, forms::kShiftMask);
    const QImage selected = save("text-box-selection.png");
    EXPECT_NE(typed, selected);

    drive::pressKey(window, forms::key::End);
    window.compositionByUser(QStringLiteral("ni hao"), 6);
    const QImage composing = save("text-box-composition.png");
    EXPECT_NE(typed, composing);
}

}  // namespace
}  // namespace forms_test

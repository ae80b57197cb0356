// The text box behind its window's Qt view: an input method's composition at the caret, its
// commit typed, the caret's rectangle it asks for, the keys Qt delivers, and how it looks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <filesystem>

#include "platform/forms/form_view.h"
#include "platform/forms/render.h"
#include "platform/forms/testing/driver.h"
#include "platform/runtime/scheduler.h"
#include "sample_windows.h"

namespace forms_test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;
namespace drive = forms::testing;

// The table's chat line as the client lays it out: 250 x 33 pixels, the default font.
class ChatLineWindow : public forms::Form {
  public:
    explicit ChatLineWindow(forms::Forms& forms) : Form(forms) {
        move(0, 0, 4050, 795);
        Chat.move(150, 150, 3750, 495);
    }
    forms::TextBox Chat{*this, "Chat"};
};

QRect caretInView(const forms::TextBox& box) {
    return box.caretRect().translated(box.rectInForm().topLeft()).toAlignedRect();
}

class TextBoxViewTest : public ::testing::Test {
  protected:
    TextBoxViewTest() {
        forms::attachView(table);
        view = dynamic_cast<forms::FormView*>(table.view());
        table.show();
        drive::click(table.Chat);
        log.clear();
    }

    void send(QEvent& event) { QApplication::sendEvent(view, &event); }

    platform::Scheduler scheduler{platform::Scheduler::Mode::Virtual};
    forms::Forms forms{scheduler};
    EventLog log;
    TableWindow& table = forms.create<TableWindow>(log);
    forms::FormView* view = nullptr;
};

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

TEST_F(TextBoxViewTest, TheInputMethodIsOnOnlyWhileATextBoxHasTheFocus) {
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->inputMethodQuery(Qt::ImEnabled).toBool());
    drive::click(table, QPointF(300, 150));  // the table picture
    EXPECT_FALSE(view->inputMethodQuery(Qt::ImEnabled).toBool());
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

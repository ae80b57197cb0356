// The desktop's input method clears a composition when another program takes the keys, and its
// word can reach the program before the toolkit reports the focus change: what the chat line
// showed then stays in it. A clearing while the program keeps the keys is the player's own (Esc
// in the input method) and drops the composition.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QInputMethodEvent>
#include <memory>
#include <ostream>
#include <string>

#include "plain_window.h"
#include "platform/forms/form_view.h"
#include "platform/forms/text_box.h"
#include "support/forms_on_x_screen.h"
#include "x_screen_fixture.h"

namespace forms_x11_test {
namespace {

class ChatLineWindow : public PlainWindow {
  public:
    explicit ChatLineWindow(forms::Forms& forms)
        : PlainWindow(forms, QRect(100, 100, 300, 60), forms::kWhite) {
        Chat.move(150, 150, 3750, 495);
    }
    forms::TextBox Chat{*this, "Chat"};
};

struct Clearing {
    std::string name;
    bool keysElsewhere;
    QString textAfter;
};

void PrintTo(const Clearing& clearing, std::ostream* out) {
    *out << clearing.name;
}

class AClearedComposition : public OnAnXScreen<::testing::TestWithParam<Clearing>> {};

TEST_P(AClearedComposition, StaysOnlyWhenAnotherProgramHasTheKeys) {
    auto& window = screen->forms().create<ChatLineWindow>();
    forms::attachView(window);
    window.show();
    auto* view = dynamic_cast<forms::FormView*>(window.view());
    ASSERT_NE(view, nullptr);
    view->activateWindow();
    ASSERT_TRUE(support::FormsOnXScreen::waitUntil([&] {
        return QGuiApplication::focusObject() == view;
    })) << "the window never took the keys";
    ASSERT_TRUE(window.Chat.hasFocus());

    QInputMethodEvent composing(QStringLiteral("zai jian"), {});
    QGuiApplication::sendEvent(view, &composing);
    ASSERT_EQ(window.Chat.composition(), QStringLiteral("zai jian"));
    if (GetParam().keysElsewhere) {
        xcb_set_input_focus(screen->raw(), XCB_INPUT_FOCUS_POINTER_ROOT, screen->root(),
                            XCB_CURRENT_TIME);
        screen->sync();
    }
    // Sent at once: the toolkit has not heard of any focus change yet.
    QInputMethodEvent cleared;
    QGuiApplication::sendEvent(view, &cleared);
    EXPECT_EQ(window.Chat.text(), GetParam().textAfter);
    EXPECT_EQ(window.Chat.composition(), "");
}

INSTANTIATE_TEST_SUITE_P(KeysToAnotherProgram, AClearedComposition,
                         ::testing::Values(Clearing{"AnotherProgramHasTheKeys", true,
                                                    QStringLiteral("zai jian")},
                                           Clearing{"TheProgramKeepsTheKeys", false, QString()}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace forms_x11_test

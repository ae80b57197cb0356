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

// Where the X server sends the keys as the input method clears the composition.
enum class KeysTo {
    OurWindow,
    OurFrame,      // a window manager's frame holding ours, as several focus it
    AChildOfOurs,  // a window inside ours
    AnotherWindow,
    ThePointersWindow,
    TheRootWindow
};

struct Clearing {
    std::string name;
    KeysTo keys;
    bool pointerInOurWindow;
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

    const Clearing& clearing = GetParam();
    // The pointer in the middle of our window, or on the screen's corner, away from it.
    const xcb_window_t ours = support::FormsOnXScreen::windowOf(window);
    xcb_warp_pointer(screen->raw(), XCB_WINDOW_NONE,
                     clearing.pointerInOurWindow ? ours : screen->root(), 0, 0, 0, 0,
                     clearing.pointerInOurWindow ? 150 : 5, clearing.pointerInOurWindow ? 30 : 5);
    QInputMethodEvent composing(QStringLiteral("zai jian"), {});
    QGuiApplication::sendEvent(view, &composing);
    ASSERT_EQ(window.Chat.composition(), QStringLiteral("zai jian"));
    switch (clearing.keys) {
        case KeysTo::OurWindow:
            break;
        case KeysTo::OurFrame: {
            const xcb_window_t frame = screen->otherWindow(QRect(80, 60, 340, 120), 0x808080);
            xcb_reparent_window(screen->raw(), ours, frame, 20, 40);
            xcb_map_window(screen->raw(), frame);
            screen->sync();
            ASSERT_TRUE(support::FormsOnXScreen::waitUntil([&] {
                return screen->viewable(frame) && screen->viewable(ours);
            })) << "the frame never showed our window";
            xcb_set_input_focus(screen->raw(), XCB_INPUT_FOCUS_POINTER_ROOT, frame,
                                XCB_CURRENT_TIME);
            break;
        }
        case KeysTo::AChildOfOurs: {
            const xcb_window_t child = xcb_generate_id(screen->raw());
            xcb_create_window(screen->raw(), XCB_COPY_FROM_PARENT, child, ours, 10, 10, 40, 20, 0,
                              XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
            xcb_map_window(screen->raw(), child);
            xcb_set_input_focus(screen->raw(), XCB_INPUT_FOCUS_POINTER_ROOT, child,
                                XCB_CURRENT_TIME);
            break;
        }
        case KeysTo::AnotherWindow: {
            const xcb_window_t other = screen->otherWindow(QRect(500, 400, 100, 100), 0x336699);
            xcb_map_window(screen->raw(), other);
            xcb_set_input_focus(screen->raw(), XCB_INPUT_FOCUS_POINTER_ROOT, other,
                                XCB_CURRENT_TIME);
            break;
        }
        case KeysTo::ThePointersWindow:
            xcb_set_input_focus(screen->raw(), XCB_INPUT_FOCUS_POINTER_ROOT,
                                XCB_INPUT_FOCUS_POINTER_ROOT, XCB_CURRENT_TIME);
            break;
        case KeysTo::TheRootWindow:
            xcb_set_input_focus(screen->raw(), XCB_INPUT_FOCUS_POINTER_ROOT, screen->root(),
                                XCB_CURRENT_TIME);
            break;
    }
    screen->sync();
    // Sent at once: the toolkit has not heard of any focus change yet.
    QInputMethodEvent cleared;
    QGuiApplication::sendEvent(view, &cleared);
    EXPECT_EQ(window.Chat.text(), clearing.textAfter);
    EXPECT_EQ(window.Chat.composition(), "");
}

// Where the keys follow the pointer (PointerRoot, or the focus on the root window), they reach
// our window while the pointer is in it: a clearing then is the player's own, as Esc in the
// input method. The focus on our window's frame or on a window inside ours keeps the keys ours
// wherever the pointer is.
INSTANTIATE_TEST_SUITE_P(
    KeysToAnotherProgram, AClearedComposition,
    ::testing::Values(Clearing{"TheProgramKeepsTheKeys", KeysTo::OurWindow, false, QString()},
                      Clearing{"OurFrameHasTheKeysWithThePointerOutOfOurWindow", KeysTo::OurFrame,
                               false, QString()},
                      Clearing{"AWindowInsideOursHasTheKeysWithThePointerOutOfOurWindow",
                               KeysTo::AChildOfOurs, false, QString()},
                      Clearing{"AnotherProgramHasTheKeys", KeysTo::AnotherWindow, true,
                               QStringLiteral("zai jian")},
                      Clearing{"TheKeysFollowThePointerOutOfOurWindow", KeysTo::ThePointersWindow,
                               false, QStringLiteral("zai jian")},
                      Clearing{"TheKeysFollowThePointerInOurWindow", KeysTo::ThePointersWindow,
                               true, QString()},
                      Clearing{"TheRootHasTheKeysWithThePointerOutOfOurWindow",
                               KeysTo::TheRootWindow, false, QStringLiteral("zai jian")},
                      Clearing{"TheRootHasTheKeysWithThePointerInOurWindow", KeysTo::TheRootWindow,
                               true, QString()}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace forms_x11_test

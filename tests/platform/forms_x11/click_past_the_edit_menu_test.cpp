// A click outside an open edit menu closes the menu and still reaches what it landed on, as on
// Windows: the player's click on a toolbar button of the table while the chat line's menu is up
// presses that button.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QRect>
#include <string>

#include "plain_window.h"
#include "platform/forms/label.h"
#include "platform/forms/text_box.h"
#include "platform/forms/units.h"
#include "support/forms_on_x_screen.h"
#include "x_screen_fixture.h"

// Xlib (within) last: its macros clash with other names.
#include "person_pointer.h"

namespace forms_x11_test {
namespace {

using support::FormsOnXScreen;

// A line to type in and a button beside it, in the window's pixels.
class LineAndButton : public PlainWindow {
  public:
    explicit LineAndButton(forms::Forms& forms)
        : PlainWindow(forms, QRect(100, 100, 400, 200), forms::kWhite) {
        Line.move(forms::pixelsToTwips(20), forms::pixelsToTwips(20), forms::pixelsToTwips(200),
                  forms::pixelsToTwips(30));
        Button.move(forms::pixelsToTwips(300), forms::pixelsToTwips(150), forms::pixelsToTwips(80),
                    forms::pixelsToTwips(30));
        Button.onClick = [this] { ++clicks; };
    }
    forms::TextBox Line{*this, "Line"};
    forms::Label Button{*this, "Button"};
    int clicks = 0;
};

// Where the click lands past the menu: on the button, or on another program's window over it.
struct Landing {
    const char* name;
    bool otherProgramOver;
    int clicks;
};

class ClickPastTheEditMenu : public OnAnXScreen<::testing::TestWithParam<Landing>> {};

TEST_P(ClickPastTheEditMenu, ClosesTheMenuAndPressesOnlyAWindowOfOurs) {
    auto& window = screen->forms().create<LineAndButton>();
    forms::attachView(window);
    window.show();
    ASSERT_TRUE(FormsOnXScreen::waitUntil(
        [&] { return screen->viewable(FormsOnXScreen::windowOf(window)); }));
    if (GetParam().otherProgramOver) {
        xcb_map_window(screen->raw(), screen->otherWindow(QRect(390, 240, 100, 50), 0x0000FF));
        screen->sync();
    }
    PersonPointer pointer(screen->display());
    ASSERT_TRUE(pointer.ready());

    pointer.clickAt(100 + 60, 100 + 35, PersonPointer::kRight);
    ASSERT_TRUE(FormsOnXScreen::waitUntil([] { return QApplication::activePopupWidget(); }))
        << "the edit menu did not open";
    pointer.clickAt(100 + 340, 100 + 165);
    EXPECT_TRUE(FormsOnXScreen::waitUntil([] { return !QApplication::activePopupWidget(); }))
        << "the menu stayed open";
    FormsOnXScreen::settle();
    EXPECT_EQ(window.clicks, GetParam().clicks);
}

INSTANTIATE_TEST_SUITE_P(Forms, ClickPastTheEditMenu,
                         ::testing::Values(Landing{"OnTheButton", false, 1},
                                           Landing{"OnAnotherProgramOverTheButton", true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace forms_x11_test

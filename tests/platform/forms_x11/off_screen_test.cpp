// A window wholly outside every screen: one the program parks there (a faded speech bubble
// moved off) is taken off the screen, since a window manager would keep a strip of it in view;
// one the window system moves there stays a window the desktop holds, for it to bring back.
#include <gtest/gtest.h>

#include <QPoint>
#include <QWidget>
#include <memory>
#include <string>

#include "plain_window.h"
#include "platform/forms/color.h"
#include "platform/forms/form_view.h"
#include "platform/forms/units.h"
#include "support/forms_on_x_screen.h"
#include "x_screen_fixture.h"

namespace forms_x11_test {
namespace {

constexpr QPoint kOffTheScreen{-3000, 200};

struct Departure {
    std::string name;
    bool byTheProgram;  // else by the window system
    bool staysMapped;
};

class OffTheScreen : public OnAnXScreen<::testing::TestWithParam<Departure>> {};

TEST_P(OffTheScreen, OnlyAWindowTheProgramParksLeavesTheScreen) {
    auto& window = screen->forms().create<PlainWindow>(QRect(200, 200, 160, 120), forms::kWhite);
    forms::attachView(window);
    window.show();
    const xcb_window_t id = support::FormsOnXScreen::windowOf(window);
    ASSERT_TRUE(support::FormsOnXScreen::waitUntil([&] { return screen->viewable(id); }));

    if (GetParam().byTheProgram) {
        window.setLeft(forms::pixelsToTwips(float(kOffTheScreen.x())));
        window.setTop(forms::pixelsToTwips(float(kOffTheScreen.y())));
    } else {
        const std::array<std::uint32_t, 2> place{std::uint32_t(kOffTheScreen.x()),
                                                 std::uint32_t(kOffTheScreen.y())};
        xcb_configure_window(screen->raw(), id, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y,
                             place.data());
        screen->sync();
    }
    ASSERT_TRUE(support::FormsOnXScreen::waitUntil([&] {
        return window.left() == forms::pixelsToTwips(float(kOffTheScreen.x()));
    })) << "the model did not follow the window";
    support::FormsOnXScreen::settle();

    EXPECT_EQ(screen->viewable(id), GetParam().staysMapped);
    EXPECT_TRUE(window.visible()) << "the model's Visible changed";
}

INSTANTIATE_TEST_SUITE_P(Departures, OffTheScreen,
                         ::testing::Values(Departure{"ParkedByTheProgram", true, false},
                                           Departure{"MovedOffByTheWindowSystem", false, true}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace forms_x11_test

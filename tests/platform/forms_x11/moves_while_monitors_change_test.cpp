// While the monitors change, the window manager moves windows of its own accord (i3 and openbox
// keep them on the monitors left): such a move is no player's, and once the program has laid its
// windows out for the new monitors each window stands where the model has it. Outside a change,
// the window system's move is the player's, and the model follows it. The model's places count
// from the primary monitor's corner, so a window whose place stayed goes where that corner went.
#include <gtest/gtest.h>

#include <QPoint>
#include <QProcess>
#include <QStandardPaths>
#include <QWidget>
#include <array>
#include <cstdint>
#include <ostream>
#include <string>

#include "plain_window.h"
#include "platform/forms/color.h"
#include "platform/forms/units.h"
#include "platform/xcb/monitors.h"
#include "support/forms_on_x_screen.h"
#include "x_screen_fixture.h"

namespace forms_x11_test {
namespace {

constexpr QPoint kPlaced{200, 200};
constexpr QPoint kMovedTo{520, 310};

struct Move {
    std::string name;
    bool whileTheMonitorsChange;
};

void PrintTo(const Move& move, std::ostream* out) {
    *out << move.name;
}

// A window of the program's shown at kPlaced, on the screen.
template <typename Base>
class ShownWindow : public OnAnXScreen<Base> {
  protected:
    void showWindow() {
        window = &this->screen->forms().template create<PlainWindow>(
            QRect(kPlaced, QSize(160, 120)), forms::kWhite);
        forms::attachView(*window);
        window->show();
        id = support::FormsOnXScreen::windowOf(*window);
        ASSERT_TRUE(support::FormsOnXScreen::waitUntil([&] { return this->screen->viewable(id); }));
        view = support::FormsOnXScreen::viewOf(*window);
    }

    PlainWindow* window = nullptr;
    xcb_window_t id = 0;
    QWidget* view = nullptr;
};

class MoveByTheWindowSystem : public ShownWindow<::testing::TestWithParam<Move>> {};

TEST_P(MoveByTheWindowSystem, IsThePlayersOnlyOutsideAMonitorChange) {
    ASSERT_NO_FATAL_FAILURE(showWindow());

    if (GetParam().whileTheMonitorsChange) screen->forms().monitorsChangeBegan();
    const std::array<std::uint32_t, 2> place{std::uint32_t(kMovedTo.x()),
                                             std::uint32_t(kMovedTo.y())};
    xcb_configure_window(screen->raw(), id, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y,
                         place.data());
    screen->sync();
    ASSERT_TRUE(support::FormsOnXScreen::waitUntil([&] { return view->pos() == kMovedTo; }));
    support::FormsOnXScreen::settle();
    screen->forms().monitorsFollowed();
    support::FormsOnXScreen::settle();

    const QPoint expected = GetParam().whileTheMonitorsChange ? kPlaced : kMovedTo;
    EXPECT_EQ(window->left(), forms::pixelsToTwips(float(expected.x())))
        << "the model's Left after the move";
    EXPECT_EQ(window->top(), forms::pixelsToTwips(float(expected.y())))
        << "the model's Top after the move";
    EXPECT_TRUE(support::FormsOnXScreen::waitUntil([&] { return view->pos() == expected; }))
        << "the window stands at " << view->pos().x() << "," << view->pos().y();
}

INSTANTIATE_TEST_SUITE_P(Moves, MoveByTheWindowSystem,
                         ::testing::Values(Move{"ByThePlayer", false},
                                           Move{"ByTheManagerWhileTheMonitorsChange", true}),
                         [](const auto& info) { return info.param.name; });

class PrimaryMonitorMoved : public ShownWindow<::testing::Test> {};

// A second monitor docked at the left makes the primary one start 224 pixels right: a window
// whose place in the model stays (nothing moved it, nor the table beneath it) stands there.
TEST_F(PrimaryMonitorMoved, TakesTheWindowsWhosePlaceStayedAlong) {
    if (QStandardPaths::findExecutable("xrandr").isEmpty()) GTEST_SKIP() << "xrandr is missing";
    ASSERT_NO_FATAL_FAILURE(showWindow());
    ASSERT_EQ(view->pos(), kPlaced);

    screen->forms().monitorsChangeBegan();
    ASSERT_EQ(
        QProcess::execute("xrandr", {"-display", QString::fromStdString(screen->display()),
                                     "--setmonitor", "SIDE", "224/59x600/158+0+0", "none",
                                     "--setmonitor", "*MAIN", "800/211x600/158+224+0", "screen"}),
        0);
    constexpr QPoint kCorner{224, 0};
    ASSERT_TRUE(support::FormsOnXScreen::waitUntil([&] {
        const auto primary = platform::xcb::serverPrimaryMonitor();
        return primary && primary->topLeft() == kCorner;
    })) << "the toolkit's screen never showed the monitors set";
    screen->forms().monitorsFollowed();

    EXPECT_TRUE(support::FormsOnXScreen::waitUntil([&] {
        return view->pos() == kPlaced + kCorner;
    })) << "the window stands at "
        << view->pos().x() << "," << view->pos().y();
    EXPECT_EQ(window->left(), forms::pixelsToTwips(float(kPlaced.x())))
        << "the model's Left after the change";
}

}  // namespace
}  // namespace forms_x11_test

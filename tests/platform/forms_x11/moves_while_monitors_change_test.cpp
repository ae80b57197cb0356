// While the monitors change, the window manager moves windows of its own accord (i3 and openbox
// keep them on the monitors left): such a move is no player's, and once the program has laid its
// windows out for the new monitors each window stands where the model has it. Outside a change,
// the window system's move is the player's, and the model follows it.
#include <gtest/gtest.h>

#include <QPoint>
#include <QWidget>
#include <array>
#include <cstdint>
#include <ostream>
#include <string>

#include "plain_window.h"
#include "platform/forms/color.h"
#include "platform/forms/units.h"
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

class MoveByTheWindowSystem : public OnAnXScreen<::testing::TestWithParam<Move>> {};

TEST_P(MoveByTheWindowSystem, IsThePlayersOnlyOutsideAMonitorChange) {
    auto& window =
        screen->forms().create<PlainWindow>(QRect(kPlaced, QSize(160, 120)), forms::kWhite);
    forms::attachView(window);
    window.show();
    const xcb_window_t id = support::FormsOnXScreen::windowOf(window);
    ASSERT_TRUE(support::FormsOnXScreen::waitUntil([&] { return screen->viewable(id); }));
    QWidget* view = support::FormsOnXScreen::viewOf(window);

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
    EXPECT_EQ(window.left(), forms::pixelsToTwips(float(expected.x())))
        << "the model's Left after the move";
    EXPECT_EQ(window.top(), forms::pixelsToTwips(float(expected.y())))
        << "the model's Top after the move";
    EXPECT_TRUE(support::FormsOnXScreen::waitUntil([&] { return view->pos() == expected; }))
        << "the window stands at " << view->pos().x() << "," << view->pos().y();
}

INSTANTIATE_TEST_SUITE_P(Moves, MoveByTheWindowSystem,
                         ::testing::Values(Move{"ByThePlayer", false},
                                           Move{"ByTheManagerWhileTheMonitorsChange", true}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace forms_x11_test

// A see-through window without a compositing manager blends itself over our windows beneath it
// and stays opaque over another program's window between: the stacking it goes by is followed
// from the X server's events, so it must keep up as the other program's window maps, moves,
// restacks, unmaps and goes, and a drawing once it is known asks the server nothing.
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QWidget>
#include <array>
#include <memory>
#include <string>

#include "plain_window.h"
#include "platform/forms/color.h"
#include "platform/forms/form_view.h"
#include "platform/forms/layered_windows.h"
#include "support/forms_on_x_screen.h"

namespace forms_x11_test {
namespace {

using support::FormsOnXScreen;

constexpr forms::OleColor kGreen = 0x00FF00;
const QRect kTable(100, 100, 400, 300);
const QRect kSheet(150, 150, 200, 150);
// Where the other program's window lies when it lies under the sheet, and a point of the sheet
// (screen pixels) over it.
const QRect kOtherUnder(160, 160, 60, 60);
const QPoint kWatched(180, 180);

class SeeThroughStacking : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!support::XvfbServer::findExecutable()) GTEST_SKIP() << "Xvfb is not installed";
        screen = std::make_unique<FormsOnXScreen>();
        ASSERT_TRUE(screen->ready()) << screen->problem();
        table = &screen->forms().create<PlainWindow>(kTable, kGreen);
        forms::attachView(*table);
        table->show();
        sheet = &screen->forms().create<PlainWindow>(kSheet, forms::kWhite);
        forms::attachView(*sheet);
        sheet->setAlpha(128);
        sheet->show();
        ASSERT_TRUE(FormsOnXScreen::waitUntil([&] {
            return screen->viewable(FormsOnXScreen::windowOf(*table)) &&
                   screen->viewable(FormsOnXScreen::windowOf(*sheet));
        }));
    }

    // Whether the sheet draws the watched point blended over the table (else opaque white).
    bool blendedAtWatched() {
        const QImage drawn = FormsOnXScreen::viewOf(*sheet)->grab().toImage();
        return qRed(drawn.pixel(kWatched - kSheet.topLeft())) < 200;
    }

    // The sheet comes to draw the watched point blended (or not) once the events are in.
    ::testing::AssertionResult drawsWatched(bool blended) {
        if (FormsOnXScreen::waitUntil([&] { return blendedAtWatched() == blended; })) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << "the sheet draws the point " << (blended ? "opaque" : "blended");
    }

    void configure(xcb_window_t window, std::uint16_t mask, std::array<std::uint32_t, 2> values) {
        xcb_configure_window(screen->raw(), window, mask, values.data());
        screen->sync();
    }

    std::unique_ptr<FormsOnXScreen> screen;
    PlainWindow* table = nullptr;
    PlainWindow* sheet = nullptr;
};

TEST_F(SeeThroughStacking, FollowsAnotherProgramsWindowBeneath) {
    ASSERT_TRUE(drawsWatched(true)) << "before the other window exists";
    const xcb_window_t other = screen->otherWindow(kOtherUnder, 0x0000FF);
    const xcb_window_t sheetWindow = FormsOnXScreen::windowOf(*sheet);
    const xcb_window_t tableWindow = FormsOnXScreen::windowOf(*table);
    const auto sibling = XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE;

    configure(other, sibling, {sheetWindow, XCB_STACK_MODE_BELOW});
    xcb_map_window(screen->raw(), other);
    screen->sync();
    EXPECT_TRUE(drawsWatched(false)) << "mapped between the table and the sheet";

    configure(other, XCB_CONFIG_WINDOW_X, {600, 0});
    EXPECT_TRUE(drawsWatched(true)) << "moved away";
    configure(other, XCB_CONFIG_WINDOW_X, {std::uint32_t(kOtherUnder.x()), 0});
    EXPECT_TRUE(drawsWatched(false)) << "moved back";

    configure(other, sibling, {tableWindow, XCB_STACK_MODE_BELOW});
    EXPECT_TRUE(drawsWatched(true)) << "restacked beneath the table";
    configure(other, sibling, {sheetWindow, XCB_STACK_MODE_BELOW});
    EXPECT_TRUE(drawsWatched(false)) << "restacked between again";

    xcb_unmap_window(screen->raw(), other);
    screen->sync();
    EXPECT_TRUE(drawsWatched(true)) << "unmapped";
    xcb_map_window(screen->raw(), other);
    screen->sync();
    EXPECT_TRUE(drawsWatched(false)) << "mapped again";

    xcb_destroy_window(screen->raw(), other);
    screen->sync();
    EXPECT_TRUE(drawsWatched(true)) << "destroyed";
}

TEST_F(SeeThroughStacking, DrawingOnceTheStackingIsKnownAsksTheServerNothing) {
    ASSERT_TRUE(drawsWatched(true));
    FormsOnXScreen::settle();
    const auto before = forms::WindowOnScreen::stackingAnswers();
    FormsOnXScreen::viewOf(*table)->repaint();
    FormsOnXScreen::viewOf(*sheet)->repaint();
    EXPECT_EQ(forms::WindowOnScreen::stackingAnswers(), before);
}

}  // namespace
}  // namespace forms_x11_test

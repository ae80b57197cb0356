// A see-through window without a compositing manager: which windows are off the screen or too
// faint to show, what of our own windows lies beneath one, and how it blends over them.
#include "platform/forms/layered_backdrop.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <string>
#include <vector>

namespace forms_test {
namespace {

using forms::BackdropLayer;
using forms::BackdropPiece;
using window_manager::StackedWindow;

const QRect kScreen(0, 0, 1280, 1024);
const QRect kRightScreen(1280, 0, 1024, 768);

struct PlaceCase {
    std::string name;
    QRect window;
    std::vector<QRect> screens;
    bool off;
};

class OffScreen : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(OffScreen, OnlyAWindowOutsideEveryScreenIsOff) {
    EXPECT_EQ(forms::whollyOffScreen(GetParam().window, GetParam().screens), GetParam().off);
}

// A bubble 174 x 92 pixels, parked as the fade leaves it: to the left at -2W, above at -2H.
INSTANTIATE_TEST_SUITE_P(
    Bubbles, OffScreen,
    ::testing::Values(
        PlaceCase{"ParkedLeft", QRect(-348, 700, 174, 92), {kScreen}, true},
        PlaceCase{"ParkedAbove", QRect(500, -184, 174, 92), {kScreen}, true},
        PlaceCase{"JustLeftOfTheEdge", QRect(-174, 700, 174, 92), {kScreen}, true},
        PlaceCase{"OnePixelIn", QRect(-173, 700, 174, 92), {kScreen}, false},
        PlaceCase{"AtItsSeat", QRect(100, 700, 174, 92), {kScreen}, false},
        PlaceCase{"BeyondTheRightEdge", QRect(1280, 0, 174, 92), {kScreen}, true},
        PlaceCase{"OnTheSecondScreen", QRect(1400, 0, 174, 92), {kScreen, kRightScreen}, false},
        PlaceCase{
            "BelowTheSecondScreen", QRect(1400, 800, 174, 92), {kScreen, kRightScreen}, true}),
    [](const auto& info) { return info.param.name; });

TEST(FadedWindow, TheBubblesLastStepAndBelowShowNothing) {
    EXPECT_TRUE(forms::seenAtAlpha(std::nullopt));
    EXPECT_TRUE(forms::seenAtAlpha(6));
    EXPECT_TRUE(forms::seenAtAlpha(3));
    EXPECT_FALSE(forms::seenAtAlpha(2));
    EXPECT_FALSE(forms::seenAtAlpha(0));
}

// The table (ours, view 0, framed by the manager), another program's window, a shaped bubble
// (ours, view 2) and the score sheet (ours, view 3), as the screen stacks them.
StackedWindow Ours(int view, QRect client, QRegion content = {}, QRect frame = {}) {
    return {frame.isNull() ? client : frame, client, content.isEmpty() ? QRegion(client) : content,
            view};
}
StackedWindow Theirs(QRect frame) {
    return {frame, frame, {}, -1};
}

struct StackCase {
    std::string name;
    std::vector<StackedWindow> stack;  // bottom to top; the last is the see-through window
    std::vector<BackdropPiece> pieces;
};

class Beneath : public ::testing::TestWithParam<StackCase> {};

TEST_P(Beneath, OnlyOurOwnUncoveredWindowsShowBeneath) {
    const auto& stack = GetParam().stack;
    const auto pieces = forms::piecesBeneath(stack, stack.size() - 1);
    ASSERT_EQ(pieces.size(), GetParam().pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_EQ(pieces[i].view, GetParam().pieces[i].view) << i;
        EXPECT_EQ(pieces[i].area, GetParam().pieces[i].area) << i;
    }
}

const QRect kTable(8, 20, 1024, 768);
const QRect kTableFrame(0, 0, 1040, 796);
const QRect kSheet(200, 150, 640, 480);
const QRect kHall(700, 0, 500, 400);
const QRegion kBubble = QRegion(300, 200, 100, 40) | QRegion(320, 240, 20, 10);

INSTANTIATE_TEST_SUITE_P(
    Stacks, Beneath,
    ::testing::Values(
        StackCase{"TheTableWholly", {Ours(0, kTable), Ours(3, kSheet)}, {{0, QRegion(kSheet)}}},
        StackCase{"NothingOfOurs", {Theirs(kHall), Ours(3, kSheet)}, {}},
        StackCase{"NotTheFrameAroundTheTable",
                  {Ours(0, kTable, {}, kTableFrame), Ours(3, QRect(0, 0, 100, 100))},
                  {{0, QRegion(kTable& QRect(0, 0, 100, 100))}}},
        StackCase{"NotWhereAnotherProgramLiesBetween",
                  {Ours(0, kTable), Theirs(kHall), Ours(3, kSheet)},
                  {{0, QRegion(kSheet) - QRegion(kHall)}}},
        StackCase{"NotAnotherProgramBeneathTheTable",
                  {Theirs(kHall), Ours(0, kTable), Ours(3, kSheet)},
                  {{0, QRegion(kSheet)}}},
        StackCase{"TheBubbleByItsShapeThenTheTable",
                  {Ours(0, kTable), Ours(2, kBubble.boundingRect(), kBubble), Ours(3, kSheet)},
                  {{2, kBubble}, {0, QRegion(kSheet) - kBubble}}}),
    [](const auto& info) { return info.param.name; });

// The sheet's white at 200 of 255 over the table's green: 200/255 of the one and 55/255 of the
// other where the table lies beneath, the sheet's own white elsewhere.
TEST(BlendOver, BlendsAtItsAlphaOnlyOverWhatLiesBeneath) {
    QImage table(10, 10, QImage::Format_ARGB32_Premultiplied);
    table.fill(QColor(0, 100, 0));
    // The sheet's own drawing, painted first.
    QImage shown(20, 10, QImage::Format_ARGB32_Premultiplied);
    shown.fill(QColor(255, 255, 255));
    {
        QPainter painter(&shown);
        forms::blendOver(painter, 200, {BackdropLayer{table, QPoint(0, 0), QRegion(0, 0, 10, 10)}});
    }
    const QColor blended = shown.pixelColor(5, 5);
    EXPECT_NEAR(blended.red(), 200, 2);
    EXPECT_NEAR(blended.green(), 200 + 100 * 55 / 255, 2);
    EXPECT_NEAR(blended.blue(), 200, 2);
    EXPECT_EQ(shown.pixelColor(15, 5), QColor(255, 255, 255));
}

}  // namespace
}  // namespace forms_test

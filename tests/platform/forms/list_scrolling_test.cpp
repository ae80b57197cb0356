// A list box scrolls as the original toolkit's does: within its scroll range, with a scroll bar
// once its lines outnumber its rows, worked by the mouse.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/forms/testing/driver.h"
#include "platform/runtime/scheduler.h"
#include "sample_windows.h"

namespace forms_test {
namespace {

namespace drive = forms::testing;
using ::testing::IsEmpty;

// A window with one list box five and a half rows tall: five rows fit.
class ListWindow : public forms::Form {
  public:
    // Logs every click, mouse-down, mouse-up and double-click by name, so the scroll-bar tests can
    // check that working the bar raises none of them.
    ListWindow(forms::Forms& forms, EventLog& log) : Form(forms), log_(log) {
        move(0, 0, 6000, 4500);
        // The item height is in pixels and the form's sizes are in twips, so one row in twips is
        // that height times kTwipsPerPixel.
        const float row = List.itemHeight() * forms::kTwipsPerPixel;
        List.move(300, 300, 3000, 5.5f * row);
        List.onClick = [this] {
            // The click entry carries the selected index, so a test can tell which line a click
            // selected.
            log_.push_back("List_Click(" + std::to_string(List.listIndex()) + ")");
        };
        List.onMouseDown = [this](int, int, float, float) { log_.push_back("List_MouseDown"); };
        List.onMouseUp = [this](int, int, float, float) { log_.push_back("List_MouseUp"); };
        List.onDblClick = [this] { log_.push_back("List_DblClick"); };
    }

    void fill(int lines) {
        for (int i = 0; i < lines; ++i) List.addItem(QString("line %1").arg(i));
    }

    forms::ListBox List{*this, "List"};

  private:
    EventLog& log_;
};

// The members are built in the order they are declared: the scheduler, then forms, which is built
// on it, then the log and then the window, which needs both. Moving them around would hand the
// window an unbuilt forms or log.
class ListScrolling : public ::testing::Test {
  public:
    ListScrolling() { window.show(); }

    // A point of the scroll bar's part, in the window's pixels.
    QPointF pointOf(const QRectF& part) const {
        return window.List.rectInForm().topLeft() + part.center();
    }
    // This dereferences the optional without a check, so call it only once the list has more lines
    // than its five rows; the tests that use it fill 10 or 25 lines.
    forms::ScrollBarLayout bar() const { return *window.List.scrollBar(); }

    platform::Scheduler scheduler{platform::Scheduler::Mode::Virtual};
    forms::Forms forms{scheduler};
    EventLog log;
    ListWindow& window = forms.create<ListWindow>(log);
};

struct TopIndexCase {
    const char* name;
    int lines;
    int set;
    int readsBack;
    bool scrollBar;
};

class TopIndexBounds : public ListScrolling, public ::testing::WithParamInterface<TopIndexCase> {};

// The top index is clamped to the range 0 to lines minus rows. With 25 lines and 5 rows the
// highest top is 20, so asking for 24 gives 20. With 3 lines the highest top is below zero, so any
// request gives 0.
TEST_P(TopIndexBounds, ReadsBackWithinTheScrollRange) {
    const TopIndexCase& c = GetParam();
    window.fill(c.lines);
    window.List.setTopIndex(c.set);
    EXPECT_EQ(window.List.topIndex(), c.readsBack);
    EXPECT_EQ(window.List.scrollBar().has_value(), c.scrollBar);
}

const TopIndexCase kTopIndexCases[] = {
    {"EveryLineFitsAndTheLastIsAsked", 3, 2, 0, false},
    {"TheLinesFillTheRowsExactly", 5, 4, 0, false},
    {"OneLineMoreThanTheRows", 6, 5, 1, true},
    {"TheLastLineOfMany", 25, 24, 20, true},
    {"ALineWithinTheRange", 25, 7, 7, true},
    {"AnEmptyList", 0, 0, 0, false},
};

INSTANTIATE_TEST_SUITE_P(ListBox, TopIndexBounds, ::testing::ValuesIn(kTopIndexCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListScrolling, ALineAddedAtTheEndAndScrolledToShowsTheLastPage) {
    // As the chat history writes: each new line asks for itself as the first line shown.
    for (int i = 0; i < 25; ++i) {
        window.List.addItem(QString("line %1").arg(i));
        window.List.setTopIndex(window.List.listCount() - 1);
        EXPECT_EQ(window.List.topIndex(), std::max(0, i - 4)) << "after line " << i;
    }
}

TEST_F(ListScrolling, AShorterListShowsItsLastPageRatherThanEmptyRows) {
    window.fill(25);
    window.List.setTopIndex(20);
    for (int i = 0; i < 18; ++i) window.List.removeItem(0);
    EXPECT_EQ(window.List.topIndex(), 2);
    window.List.setHeight(window.List.height() * 2);  // all seven fit now
    // At twice the height, eleven rows show and all seven lines fit, so the range shrinks to 0 and
    // the bar goes away.
    EXPECT_EQ(window.List.topIndex(), 0);
    EXPECT_FALSE(window.List.scrollBar());
}

// A list given more rows holds its first line within the shorter scroll range, as the
// toolkit's list does: it shows its last page, and lines added later leave it there.
struct MoreRows {
    const char* name;
    // Gives the list more visible rows, either by size or by font.
    std::function<void(forms::ListBox&)> give;
};

class ListGivenMoreRows : public ListScrolling, public ::testing::WithParamInterface<MoreRows> {};

TEST_P(ListGivenMoreRows, KeepsItsFirstLineWhenLinesAreAdded) {
    window.fill(25);
    window.List.setTopIndex(20);
    GetParam().give(window.List);
    const int rows = window.List.visibleRows();
    // Without this the rows could still be five, lastPage would be 20, and the test would pass
    // without checking anything.
    ASSERT_GT(rows, 5);
    // For 10.5 rows tall, 10 rows fit and lastPage is 15. For 38.5 rows tall, every line fits and
    // lastPage is 0.
    const int lastPage = std::max(0, 25 - rows);
    EXPECT_EQ(window.List.topIndex(), lastPage);
    // 45 lines widen the range, but the top stays where the taller list put it.
    window.fill(20);
    EXPECT_EQ(window.List.topIndex(), lastPage);
}

float RowsTall(const forms::ListBox& list, float rows) {
    // Uses the same pixel-to-twips conversion as the window's constructor.
    return rows * list.itemHeight() * forms::kTwipsPerPixel;
}

const MoreRows kMoreRows[] = {
    {"MadeTallerThanItsLines", [](forms::ListBox& l) { l.setHeight(RowsTall(l, 38.5f)); }},
    {"MovedAndMadeTaller", [](forms::ListBox& l) { l.move(300, 300, 3000, RowsTall(l, 38.5f)); }},
    {"MadeTenRowsTall", [](forms::ListBox& l) { l.setHeight(RowsTall(l, 10.5f)); }},
    {"GivenASmallerFont", [](forms::ListBox& l) { l.setFontSize(l.fontSize() / 3); }},
};

INSTANTIATE_TEST_SUITE_P(ListBox, ListGivenMoreRows, ::testing::ValuesIn(kMoreRows),
                         [](const auto& info) { return std::string(info.param.name); });

struct BarAction {
    const char* name;
    int startTop;
    std::function<void(ListScrolling&)> act;
    int top;
};

class ScrollBarInput : public ListScrolling, public ::testing::WithParamInterface<BarAction> {
  public:
    void clickAt(QPointF at) { drive::click(window, at); }
};

// The log is cleared after the list is filled and scrolled, so only what act raised is checked. A
// listIndex of -1 means nothing was selected, and pressedPart None means the press ended.
TEST_P(ScrollBarInput, ScrollsWithoutSelectingOrRaisingMouseEvents) {
    const BarAction& a = GetParam();
    window.fill(25);
    window.List.setTopIndex(a.startTop);
    log.clear();
    a.act(*this);
    EXPECT_EQ(window.List.topIndex(), a.top);
    EXPECT_EQ(window.List.listIndex(), -1);
    EXPECT_THAT(log, IsEmpty());
    EXPECT_EQ(window.List.pressedPart(), forms::ScrollBarPart::None);
}

const BarAction kBarActions[] = {
    {"DownArrow", 3, [](ListScrolling& t) { drive::click(t.window, t.pointOf(t.bar().downArrow)); },
     4},
    {"UpArrow", 3, [](ListScrolling& t) { drive::click(t.window, t.pointOf(t.bar().upArrow)); }, 2},
    {"UpArrowAtTheTop", 0,
     [](ListScrolling& t) { drive::click(t.window, t.pointOf(t.bar().upArrow)); }, 0},
    {"DownArrowDoubleClicked", 3,
     [](ListScrolling& t) { drive::doubleClick(t.window, t.pointOf(t.bar().downArrow)); }, 5},
    {"TrackBelowTheThumb", 3,
     [](ListScrolling& t) {
         const auto bar = t.bar();
         // The rectangle from the thumb's bottom-left corner to the track's bottom-right corner is
         // the part of the track below the thumb. The click lands at its centre, and the cases
         // expect a page step of four lines, from 3 to 7.
         drive::click(t.window, t.pointOf(QRectF(bar.thumb.bottomLeft(), bar.track.bottomRight())));
     },
     7},
    {"TrackAboveTheThumb", 10,
     [](ListScrolling& t) {
         const auto bar = t.bar();
         drive::click(t.window, t.pointOf(QRectF(bar.track.topLeft(), bar.thumb.topRight())));
     },
     6},
    {"ThumbDraggedToTheBottom", 0,
     [](ListScrolling& t) {
         const auto bar = t.bar();
         const QPointF from = t.pointOf(bar.thumb);
         // Dragging by the whole track height goes past the end of the track, so the top is
         // clamped to the highest top, 20.
         drive::drag(t.window, from, from + QPointF(0, bar.track.height()));
     },
     20},
    {"ThumbDraggedHalfway", 0,
     [](ListScrolling& t) {
         const auto bar = t.bar();
         const QPointF from = t.pointOf(bar.thumb);
         // The thumb can move the track height minus its own height. Half of that distance maps to
         // half of the range 0 to 20, which is 10.
         drive::drag(t.window, from,
                     from + QPointF(0, (bar.track.height() - bar.thumb.height()) / 2));
     },
     10},
    {"WheelTowardsThePlayer", 3,
     [](ListScrolling& t) { drive::turnWheel(t.window, drive::pointOf(t.window.List), -1); }, 6},
    {"WheelAwayPastTheTop", 2,
     [](ListScrolling& t) { drive::turnWheel(t.window, drive::pointOf(t.window.List), 2); }, 0},
    {"WheelFarPastTheEnd", 3,
     [](ListScrolling& t) { drive::turnWheel(t.window, drive::pointOf(t.window.List), -10); }, 20},
    // Only the left button works the bar; the others do nothing there.
    {"RightPressOnTheBar", 3,
     [](ListScrolling& t) {
         drive::click(t.window, t.pointOf(t.bar().downArrow), forms::kRightButton);
     },
     3},
    {"RightDoubleClickOnTheBar", 3,
     [](ListScrolling& t) {
         drive::doubleClick(t.window, t.pointOf(t.bar().downArrow), forms::kRightButton);
     },
     3},
    // The wheel turns what lies under the pointer, not what has the focus.
    {"WheelBesideTheFocusedList", 3,
     [](ListScrolling& t) {
         t.window.List.setFocus();
         // This point lies outside the list, so the wheel must not scroll the focused list, and
         // the top stays at 3.
         drive::turnWheel(t.window, QPointF(380, 280), -1);
     },
     3},
};

INSTANTIATE_TEST_SUITE_P(ListBox, ScrollBarInput, ::testing::ValuesIn(kBarActions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListScrolling, TheThumbTellsThePageAndItsPlace) {
    window.fill(10);
    auto top = bar();
    EXPECT_NEAR(top.thumb.top(), top.track.top(), 0.01);
    // With 5 rows shown of 10 lines, the thumb covers half the track.
    EXPECT_NEAR(top.thumb.height(), top.track.height() * 5 / 10, 0.01);
    // 9 is clamped to the highest top, 5, which puts the thumb at the bottom of the track.
    window.List.setTopIndex(9);
    auto bottom = bar();
    EXPECT_NEAR(bottom.thumb.bottom(), bottom.track.bottom(), 0.01);
}

TEST_F(ListScrolling, TheRowsBesideTheBarStillSelectTheirLine) {
    window.fill(25);
    window.List.setTopIndex(10);
    const float row = window.List.itemHeight();
    drive::click(window, drive::pointOf(window.List, QPointF(5, row * 2.5f)));
    EXPECT_EQ(window.List.listIndex(), 12);
    drive::pressKey(window, forms::key::End);
    EXPECT_EQ(window.List.listIndex(), 24);
    EXPECT_EQ(window.List.topIndex(), 20);  // the selection scrolled into view
}

}  // namespace
}  // namespace forms_test

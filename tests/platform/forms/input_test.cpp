/*
 * Tests how pointer and key input reach the controls of a TableWindow. They cover which control a
 * press hits by z order, visibility and enabled state, the twip coordinates each handler gets, how
 * the pressed control keeps the pointer until release, the order of events in a double click, key
 * preview, editing in the text box, and how the focus moves. They also cover dragging a borderless
 * window and a handler that fails. Each test gets a fresh virtual scheduler and a shown table,
 * where a second card overlaps the first, and reads its results back from the shared event log.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <regex>
#include <vector>

#include "platform/forms/testing/driver.h"
#include "platform/runtime/scheduler.h"
#include "sample_windows.h"

namespace forms_test {
namespace {

using forms::kLeftButton;
using forms::kRightButton;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace drive = forms::testing;

// The log without pointer moves (the driver moves the pointer before every press).
EventLog withoutMoves(EventLog log) {
    // Matches each MouseMove entry whose second argument is 0. The held drag of the card logs 1
    // there, so it stays in the log.
    static const std::regex hover(R"(_MouseMove\(\d+,0,)");  // Index, then no button held
    std::erase_if(log, [](const std::string& line) { return std::regex_search(line, hover); });
    return log;
}

// The card array's element 1 is loaded, placed and shown, so that points near x 135 fall on both
// cards. The log is cleared after show, so no test sees the events of its setup.
class InputTest : public ::testing::Test {
  protected:
    InputTest() {
        table.cardImage0.load(1);
        table.cardImage0[1].move(130, 100);  // overlaps card 0 from x 130 to 140
        table.cardImage0[1].setVisible(true);
        table.show();
        log.clear();
    }

    platform::Scheduler scheduler{platform::Scheduler::Mode::Virtual};
    forms::Forms forms{scheduler};
    EventLog log;
    TableWindow& table = forms.create<TableWindow>(log);
};

// The numbers show 15 twips to the pixel, measured from the hit control's corner. The card at
// (100,100) hit at (110,120) gives 10×15 and 20×15, which is 150 and 300. The right button with
// shift gives 2 and 1. The form's own surface, hit at (215,230), gives 3225 and 3450.
TEST_F(InputTest, MouseCoordinatesArriveInTwipsFromTheTargetsCorner) {
    // A card in the pixel-scaled table picture, a label there, the window's own surface.
    drive::click(table, QPointF(110, 120), kRightButton, forms::kShiftMask);
    drive::click(table, QPointF(12, 14), kLeftButton);
    drive::press(table, QPointF(215, 230));
    // Keeps only the MouseDown entries, dropping moves, releases and clicks.
    std::erase_if(
        log, [](const std::string& line) { return line.find("MouseDown") == std::string::npos; });
    EXPECT_THAT(log, ElementsAre("cardImage0_MouseDown(0,2,1,150,300)", "Nid_MouseDown(1,0,30,60)",
                                 "Form_MouseDown(1,0,3225,3450)"));
}

// The front card, placed at (130,100), reports (5,10) pixels as 75 and 150. The card beneath, at
// (100,100), reports 35 pixels as 525.
TEST_F(InputTest, TheTopmostShownEnabledControlGetsThePointer) {
    struct Case {
        const char* name;
        bool frontVisible;
        bool frontEnabled;
        const char* expected;
    };
    const Case cases[] = {
        {"front card takes it", true, true, "cardImage0_MouseDown(1,1,0,75,150)"},
        {"hidden lets it through", false, true, "cardImage0_MouseDown(0,1,0,525,150)"},
        {"disabled lets it through", true, false, "cardImage0_MouseDown(0,1,0,525,150)"},
    };
    // The same fixture serves every case, so each iteration sets both flags again and clears the
    // log, so that nothing from the case before leaks into it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        table.cardImage0[1].setVisible(c.frontVisible);
        table.cardImage0[1].setEnabled(c.frontEnabled);
        log.clear();
        drive::click(table, QPointF(135, 110));
        // Strips the driver's hover moves, so that the front entry is the press.
        log = withoutMoves(log);
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.front(), c.expected);
    }
}

// zOrder(0) brings a control to the front and zOrder(1) sends it to the back. The point (300,150)
// lies on Pic1, outside both cards.
TEST_F(InputTest, ZOrderDecidesWhichOverlappingControlIsHit) {
    table.cardImage0[0].zOrder(0);
    EXPECT_EQ(table.controlAt(QPointF(135, 110)), &table.cardImage0[0]);
    table.cardImage0[0].zOrder(1);
    EXPECT_EQ(table.controlAt(QPointF(135, 110)), &table.cardImage0[1]);
    EXPECT_EQ(table.controlAt(QPointF(300, 150)), &table.Pic1);

    // Controls without a window of their own always lie beneath those with one.
    forms::Image cover(table, "cover");
    cover.move(0, 3300, 6000, 450);
    cover.zOrder(0);
    EXPECT_EQ(table.controlAt(drive::pointOf(table.Chat)), &table.Chat);
    EXPECT_EQ(table.controlAt(QPointF(260, 240)), &table.Sysmsg);
    EXPECT_EQ(table.controlAt(QPointF(215, 230)), &cover);

    // Sent to the back, a control with a window goes only to the back of its own layer, however
    // many controls without one came and went before.
    { forms::Image(table, "gone").zOrder(0); }
    table.Chat.zOrder(1);
    cover.zOrder(1);
    // Children run from back to front. All controls without a window come first, then the windowed
    // ones, with Chat first among them after being sent back. The cover, sent back last, sits at
    // the very front of the list.
    const std::vector<forms::Control*>& order = table.children();
    const auto windowed = [](const forms::Control* c) { return c->isWindowed(); };
    EXPECT_TRUE(std::is_partitioned(order.begin(), order.end(), std::not_fn(windowed)));
    EXPECT_EQ(*std::find_if(order.begin(), order.end(), windowed), &table.Chat);
    EXPECT_EQ(order.front(), &cover);
}

// The move and the release over Pic1 still go to the card, at ((300-100)×15, (150-100)×15), which
// is (3000,750), with no Click. A release at (106,150) still falls on the card, so Click follows.
TEST_F(InputTest, ThePressedControlGetsTheReleaseAndClicksOnlyWhenReleasedInside) {
    drive::press(table, QPointF(105, 110));
    table.mouseMove(QPointF(300, 150), kLeftButton, 0);  // held: still the card's
    drive::release(table, QPointF(300, 150));
    EXPECT_THAT(withoutMoves(log), ElementsAre("cardImage0_MouseDown(0,1,0,75,150)",
                                               "cardImage0_MouseMove(0,1,0,3000,750)",
                                               "cardImage0_MouseUp(0,1,0,3000,750)"));
    log.clear();
    drive::press(table, QPointF(105, 110));
    drive::release(table, QPointF(106, 150));
    EXPECT_THAT(withoutMoves(log),
                ElementsAre("cardImage0_MouseDown(0,1,0,75,150)",
                            "cardImage0_MouseUp(0,1,0,90,750)", "cardImage0_Click(0)"));
}

// The second press raises DblClick in place of MouseDown, between the first click and the second
// release.
TEST_F(InputTest, DoubleClickRunsInTheToolkitsOrder) {
    drive::doubleClick(table, QPointF(105, 110));
    EXPECT_THAT(withoutMoves(log),
                ElementsAre("cardImage0_MouseDown(0,1,0,75,150)",
                            "cardImage0_MouseUp(0,1,0,75,150)", "cardImage0_Click(0)",
                            "cardImage0_DblClick(0)", "cardImage0_MouseUp(0,1,0,75,150)"));
}

// Without preview, F1 (code 112) reaches only Chat. With preview, the window sees each KeyDown and
// KeyPress before Chat does. Once swallowKeysInPreview is set, the key stops at the window.
// keyDown is called directly, so no KeyUp follows.
TEST_F(InputTest, KeyPreviewLetsTheWindowSeeKeysFirst) {
    drive::click(table.Chat);
    log.clear();
    drive::pressKey(table, forms::key::F1);
    EXPECT_THAT(log, ElementsAre("Chat_KeyDown(112)", "Chat_KeyUp(112)"));

    table.setKeyPreview(true);
    log.clear();
    drive::pressCharacterKey(table, 'A', 'a');
    EXPECT_THAT(log, ElementsAre("Form_KeyDown(65)", "Chat_KeyDown(65)", "Form_KeyPress(97)",
                                 "Chat_KeyPress(97)", "Chat_Change(a)", "Chat_KeyUp(65)"));

    table.swallowKeysInPreview = true;
    log.clear();
    table.keyDown(forms::key::F1);
    EXPECT_THAT(log, ElementsAre("Form_KeyDown(112)"));
}

// With every control disabled, no control has the focus, so both the key and its character go to
// the form alone.
TEST_F(InputTest, KeysGoToTheWindowWhenNoControlCanTakeTheFocus) {
    for (forms::Control* control :
         std::initializer_list<forms::Control*>{&table.Pic1, &table.Chat, &table.Sysmsg}) {
        control->setEnabled(false);
    }
    ASSERT_EQ(table.activeControl(), nullptr);
    log.clear();
    drive::pressCharacterKey(table, 'A', 'a');
    EXPECT_THAT(log, ElementsAre("Form_KeyDown(65)", "Form_KeyPress(97)"));
}

// Three characters are kept, a, 中 and Q, which gives three Change events and leaves the caret at
// 3.
TEST_F(InputTest, TypingEditsTheTextBoxThroughItsKeyPress) {
    drive::typeText(table.Chat, QStringLiteral("ax中q"));
    EXPECT_EQ(table.Chat.text(), QStringLiteral("a中Q"));  // x swallowed, q replaced
    EXPECT_EQ(table.Chat.selStart(), 3);
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& l) { return l.rfind("Chat_Change", 0) == 0; }),
              3);

    log.clear();
    drive::pressBackspace(table);
    EXPECT_EQ(table.Chat.text(), QStringLiteral("a中"));
    table.Chat.setSelStart(0);
    log.clear();
    // Backspace with the caret at 0 has nothing to delete, so the text stays "a中" and no Change
    // event is raised.
    drive::pressBackspace(table);  // nothing before the caret: no change, no Change
    EXPECT_THAT(log, ElementsAre("Chat_KeyDown(8)", "Chat_KeyPress(8)", "Chat_KeyUp(8)"));

    // The text has length 2, so typing "bc" at the caret at 2 adds "b" to reach the maximum length
    // of 3, and "c" is dropped.
    table.Chat.setMaxLength(3);
    table.Chat.setSelStart(2);
    drive::typeText(table.Chat, "bc");
    EXPECT_EQ(table.Chat.text(), QStringLiteral("a中b"));
}

// Chat gains the focus on the click and loses it to Pic1 on the click on the picture. It regains
// it through setFocus and loses it when it is hidden. A hidden control refuses setFocus with a
// RuntimeFailure.
TEST_F(InputTest, FocusFollowsClicksAndMovesOnFromAHiddenControl) {
    drive::click(table.Chat);
    EXPECT_TRUE(table.Chat.hasFocus());
    drive::click(table, QPointF(300, 150));  // the table picture takes it
    EXPECT_TRUE(table.Pic1.hasFocus());
    table.Chat.setFocus();
    table.Chat.setVisible(false);
    EXPECT_EQ(table.activeControl(), &table.Sysmsg);  // the next the window made
    std::erase_if(log, [](const std::string& line) { return line.rfind("Chat_", 0) != 0; });
    EXPECT_THAT(log,
                ElementsAre("Chat_GotFocus", "Chat_LostFocus", "Chat_GotFocus", "Chat_LostFocus"));
    EXPECT_THROW(table.Chat.setFocus(), platform::RuntimeFailure);
}

TEST_F(InputTest, ClickingAListLineSelectsItAndRaisesClick) {
    for (const char* line : {"one", "two", "three"}) table.Sysmsg.addItem(line);
    const float row = table.Sysmsg.itemHeight();
    log.clear();
    drive::click(table, drive::pointOf(table.Sysmsg, QPointF(5, row * 1.5f)));
    drive::click(table, drive::pointOf(table.Sysmsg, QPointF(5, row * 1.5f)));  // same line
    EXPECT_THAT(log, ElementsAre("Sysmsg_Click(1)"));
    drive::pressKey(table, forms::key::Down);
    EXPECT_EQ(table.Sysmsg.listIndex(), 2);
}

TEST_F(InputTest, ABorderlessWindowFollowsThePointerWhileDraggedByItsBody) {
    table.setBorderless(true);
    table.move(1500, 900);
    const QPointF grab = drive::pointOf(table.LbMove, QPointF(10, 5));
    drive::press(table, grab);
    // The window moves under the pointer, so each position is relative to where it now is.
    table.mouseMove(grab + QPointF(20, 15), kLeftButton, 0);
    table.mouseMove(grab + QPointF(-4, 1), kLeftButton, 0);
    drive::release(table, grab + QPointF(-4, 1));
    EXPECT_FLOAT_EQ(table.left(), 1500 + 16 * 15);
    EXPECT_FLOAT_EQ(table.top(), 900 + 16 * 15);
    EXPECT_THAT(log, ElementsAre("LbMove_MouseDown"));  // no release, no click
}

// The failure is counted once by the scheduler and not passed on. Later input is still handled, as
// the next click shows when it focuses Chat.
TEST_F(InputTest, AFailingHandlerDropsOnlyItsEvent) {
    table.cardImage0.onClick = [](int) {
        platform::fail(platform::RuntimeFailure::Kind::Overflow, "Overflow");
    };
    drive::click(table, QPointF(105, 110));
    EXPECT_EQ(scheduler.unhandledFailureCount(), 1);
    drive::click(table.Chat);
    EXPECT_TRUE(table.Chat.hasFocus());
}

}  // namespace
}  // namespace forms_test

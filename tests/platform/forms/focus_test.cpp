// Where a window's keys go: to the control with the focus, which a window that becomes active
// gives to its first control (in the order it made them) able to take it, and which moves on
// when the focused control is hidden or disabled.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "platform/forms/testing/driver.h"
#include "platform/runtime/scheduler.h"
#include "sample_windows.h"

namespace forms_test {
namespace {

namespace drive = forms::testing;

// The table window whose Form_Activate puts the focus on its chat line, as the client's does.
class ChatFocusWindow : public TableWindow {
  public:
    using TableWindow::TableWindow;

  protected:
    // Runs each time the window becomes active. The AControlTheWindowFocusesOnActivation test
    // checks that the focus put on Chat here stays there, and is not then moved to the first
    // control the window would otherwise choose on its own, which is Pic1.
    void Form_Activate() override { Chat.setFocus(); }
};

// One case of where the focus lands when a TableWindow is first shown. The name also serves as the
// generated test name and as the printed parameter.
struct ShownCase {
    const char* name;
    std::function<void(TableWindow&)> before;  // done to the window before it is shown
    const char* focused;                       // the control's name, "" for none
};
// GoogleTest finds this overload by argument-dependent lookup and prints only the case name.
// Without it, a failing case would be shown as the raw bytes of the struct, since the
// std::function member has no printer.
void PrintTo(const ShownCase& c, std::ostream* out) {
    *out << c.name;
}

// The window is made in the test body rather than here, so that each case's before step runs on it
// before the first show.
class FocusWhenShown : public ::testing::TestWithParam<ShownCase> {
  protected:
    platform::Scheduler scheduler{platform::Scheduler::Mode::Virtual};
    forms::Forms forms{scheduler};
    EventLog log;
};

TEST_P(FocusWhenShown, GoesToTheFirstControlThatCanTakeIt) {
    TableWindow& table = forms.create<TableWindow>(log);
    GetParam().before(table);
    table.show();
    const forms::Control* focused = table.activeControl();
    // A window with no focused control returns null, which is mapped to "" to match the cases that
    // expect none.
    EXPECT_EQ(focused ? focused->name().toStdString() : "", GetParam().focused);
}

// The expectations show the controls made in the order Pic1, Chat, Sysmsg. zOrder(1) sends Sysmsg
// to the back and reorders the children, yet Pic1 still wins, because the choice follows the order
// of making. Hiding or disabling the earlier controls passes the focus down that order, and hiding
// or disabling all three leaves it with none.
INSTANTIATE_TEST_SUITE_P(
    Form, FocusWhenShown,
    ::testing::Values(ShownCase{"TheFirstMade", [](TableWindow&) {}, "Pic1"},
                      ShownCase{"NotByZOrder", [](TableWindow& t) { t.Sysmsg.zOrder(1); }, "Pic1"},
                      ShownCase{"PastAHiddenOne", [](TableWindow& t) { t.Pic1.setVisible(false); },
                                "Chat"},
                      ShownCase{"PastDisabledOnes",
                                [](TableWindow& t) {
                                    t.Pic1.setEnabled(false);
                                    t.Chat.setEnabled(false);
                                },
                                "Sysmsg"},
                      ShownCase{"NoneWhenNoneCan",
                                [](TableWindow& t) {
                                    t.Pic1.setVisible(false);
                                    t.Chat.setVisible(false);
                                    t.Sysmsg.setEnabled(false);
                                },
                                ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Each test makes its own windows, so one fixture serves tests that need one window, two windows,
// or a subclass.
class FocusTest : public ::testing::Test {
  protected:
    platform::Scheduler scheduler{platform::Scheduler::Mode::Virtual};
    forms::Forms forms{scheduler};
    EventLog log;
};

// With Pic1 hidden, Chat is the first control able to take the focus on show. Clearing the log
// keeps only the key's events, where 65 is the key code of A and 'a' is the character it types.
TEST_F(FocusTest, TheKeysOfANewlyShownWindowReachItsControl) {
    TableWindow& table = forms.create<TableWindow>(log);
    table.Pic1.setVisible(false);
    table.show();
    log.clear();
    drive::pressCharacterKey(table, 'A', 'a');
    EXPECT_EQ(table.Chat.text(), "a");
    EXPECT_THAT(log, ::testing::Contains("Chat_KeyDown(65)"));
}

TEST_F(FocusTest, AControlTheWindowFocusesOnActivationKeepsTheFocus) {
    ChatFocusWindow& table = forms.create<ChatFocusWindow>(log);
    table.show();
    EXPECT_TRUE(table.Chat.hasFocus());
}

// Showing the other window takes the activation from the table. When the table is activated again,
// its focus returns to Sysmsg rather than going to the first control, Pic1.
TEST_F(FocusTest, TheFocusComesBackToItsControlWhenTheWindowIsActiveAgain) {
    TableWindow& table = forms.create<TableWindow>(log);
    TableWindow& other = forms.create<TableWindow>(log);
    table.show();
    table.Sysmsg.setFocus();
    other.show();
    table.activateByUser();
    EXPECT_EQ(forms.activeForm(), &table);
    EXPECT_TRUE(table.Sysmsg.hasFocus());
}

struct LeavingCase {
    const char* name;
    std::function<void(TableWindow&)> take;  // takes the focus from the chat line
    const char* focused;
};
void PrintTo(const LeavingCase& c, std::ostream* out) {
    *out << c.name;
}

// Reuses FocusTest's scheduler and log; each case supplies its own way of taking the focus from
// Chat.
class FocusMovesOn : public FocusTest, public ::testing::WithParamInterface<LeavingCase> {};

// Chat is given the focus first, so the log must show it losing the focus once the case's step has
// run.
TEST_P(FocusMovesOn, FromAControlThatCanNoLongerHaveIt) {
    TableWindow& table = forms.create<TableWindow>(log);
    table.show();
    table.Chat.setFocus();
    GetParam().take(table);
    const forms::Control* focused = table.activeControl();
    EXPECT_EQ(focused ? focused->name().toStdString() : "", GetParam().focused);
    EXPECT_THAT(log, ::testing::Contains("Chat_LostFocus"));
}

// The focus moves on to the next control made after Chat, which is Sysmsg. When Sysmsg cannot take
// it, the search goes round to Pic1, the first control made. When no control can take it, the
// focus goes to none.
INSTANTIATE_TEST_SUITE_P(
    Form, FocusMovesOn,
    ::testing::Values(
        LeavingCase{"Hidden", [](TableWindow& t) { t.Chat.setVisible(false); }, "Sysmsg"},
        LeavingCase{"Disabled", [](TableWindow& t) { t.Chat.setEnabled(false); }, "Sysmsg"},
        LeavingCase{"RoundToTheFirst",
                    [](TableWindow& t) {
                        t.Sysmsg.setVisible(false);
                        t.Chat.setEnabled(false);
                    },
                    "Pic1"},
        LeavingCase{"ToNoneWhenNoneCan",
                    [](TableWindow& t) {
                        t.Sysmsg.setVisible(false);
                        t.Pic1.setVisible(false);
                        t.Chat.setVisible(false);
                    },
                    ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace forms_test

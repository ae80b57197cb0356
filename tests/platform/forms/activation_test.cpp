// Whether a window that shows takes the keys: one the player opens with a press or a key does,
// and so does one shown while no window is active; one that comes up by itself (a timer, a
// posted event such as a server frame, the pointer passing over the table) leaves them with the
// window that has them, and a tooltip-like window never takes them.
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

// A window that comes up beside the table.
class Popup : public forms::Form {
  public:
    Popup(forms::Forms& forms, EventLog& log) : Form(forms), log_(log) {
        move(7000, 0, 2000, 2000);
    }

  protected:
    void Form_Activate() override { log_.push_back("Popup_Activate"); }

  private:
    EventLog& log_;
};

class ShowingTest;

struct ShowingCase {
    const char* name;
    bool tooltipLike;
    std::function<void(ShowingTest&)> show;  // shows the popup, the table active before
    bool takesKeys;
};
void PrintTo(const ShowingCase& c, std::ostream* out) {
    *out << c.name;
}

class ShowingTest : public ::testing::TestWithParam<ShowingCase> {
  public:
    void showPopup() { popup.show(); }
    void showPopupFromTimer() {
        tick.onTimer = [this] {
            tick.setEnabled(false);
            popup.show();
        };
        tick.setEnabled(true);
    }
    // A click on a card image whose handler shows the popup.
    void showPopupByAClick() {
        table.cardImage0.onMouseDown = [this](int, int, int, float, float) { showPopup(); };
        forms::testing::click(table.cardImage0[0]);
    }
    // An event from outside (a server frame) that shows the popup.
    void showPopupByAPostedEvent() {
        scheduler.post([this] { showPopup(); });
        scheduler.processPendingEvents();
    }

    platform::Scheduler scheduler{platform::Scheduler::Mode::Virtual};
    forms::Forms forms{scheduler};
    EventLog log;
    TableWindow& table = forms.create<TableWindow>(log);
    Popup& popup = forms.create<Popup>(log);
    forms::Timer tick{table, "tick", 100, false};
};

TEST_P(ShowingTest, LeavesTheKeysWithTheActiveWindowUnlessThePlayerOpenedIt) {
    table.show();
    table.Chat.setFocus();
    popup.setTooltipLike(GetParam().tooltipLike);
    log.clear();
    GetParam().show(*this);
    ASSERT_TRUE(popup.visible());
    if (GetParam().takesKeys) {
        EXPECT_EQ(forms.activeForm(), &popup);
        EXPECT_THAT(log, ::testing::Contains("Popup_Activate"));
    } else {
        EXPECT_NE(forms.activeForm(), &popup);
        EXPECT_THAT(log, ::testing::Not(::testing::Contains("Popup_Activate")));
        if (table.visible()) {
            EXPECT_EQ(forms.activeForm(), &table);
            EXPECT_TRUE(table.Chat.hasFocus());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Form, ShowingTest,
    ::testing::Values(
        ShowingCase{"ByAClick", false, [](ShowingTest& t) { t.showPopupByAClick(); }, true},
        ShowingCase{"ByAKey", false,
                    [](ShowingTest& t) {
                        t.table.Chat.onKeyDown = [&t](int&, int) { t.showPopup(); };
                        drive::pressKey(t.table, 'A');
                    },
                    true},
        ShowingCase{"ByATimer", false,
                    [](ShowingTest& t) {
                        t.showPopupFromTimer();
                        t.scheduler.advance(100);
                    },
                    false},
        ShowingCase{"ByAPostedEvent", false, [](ShowingTest& t) { t.showPopupByAPostedEvent(); },
                    false},
        ShowingCase{"ByThePointerPassing", false,
                    [](ShowingTest& t) {
                        t.table.cardImage0.onMouseMove = [&t](int, int, int, float, float) {
                            t.showPopup();
                        };
                        drive::moveTo(t.table.cardImage0[0]);
                    },
                    false},
        // A timer that runs while a click's handler waits answers the program, not the click.
        ShowingCase{"ByATimerWhileAClickWaits", false,
                    [](ShowingTest& t) {
                        t.showPopupFromTimer();
                        t.table.cardImage0.onMouseDown = [&t](int, int, int, float, float) {
                            t.scheduler.waitFor(200);
                        };
                        drive::click(t.table.cardImage0[0]);
                    },
                    false},
        ShowingCase{"ByAPostedEventWhileNoWindowIsActive", false,
                    [](ShowingTest& t) {
                        t.table.hide();
                        t.showPopupByAPostedEvent();
                    },
                    true},
        ShowingCase{"TooltipLikeByAClick", true, [](ShowingTest& t) { t.showPopupByAClick(); },
                    false},
        ShowingCase{"TooltipLikeClickedItself", true,
                    [](ShowingTest& t) {
                        t.showPopup();
                        drive::click(t.popup, {10, 10});
                        t.popup.activateByUser();
                    },
                    false},
        ShowingCase{"TooltipLikeWhileNoWindowIsActive", true,
                    [](ShowingTest& t) {
                        t.table.hide();
                        t.showPopup();
                    },
                    false}),
    [](const auto& info) { return std::string(info.param.name); });

// A sheet the player reads and clicks but never types into (the score sheet, the history).
class Sheet : public forms::Form {
  public:
    explicit Sheet(forms::Forms& forms) : Form(forms) {
        move(7000, 0, 2000, 2000);
        setNeverTakesKeys(true);
        Hands.move(0, 0, 1500, 1500);
        Hands.addItem(QStringLiteral("1"));
    }

    forms::ListBox Hands{*this, "Hands"};

  protected:
    void Form_Activate() override { activated = true; }

  public:
    bool activated = false;
};

// Opened by a press on the table, then clicked itself (as a window manager would activate it
// too), such a sheet leaves the keys with the chat line, and the click still picks its line.
TEST(AWindowThatNeverTakesTheKeys, LeavesThemWithTheChatLineOpenedAndClicked) {
    platform::Scheduler scheduler{platform::Scheduler::Mode::Virtual};
    forms::Forms forms{scheduler};
    EventLog log;
    TableWindow& table = forms.create<TableWindow>(log);
    Sheet& sheet = forms.create<Sheet>();
    table.show();
    table.Chat.setFocus();
    table.cardImage0.onMouseDown = [&](int, int, int, float, float) { sheet.show(); };
    drive::click(table.cardImage0[0]);
    ASSERT_TRUE(sheet.visible());
    drive::click(sheet, {5, 5});  // the list's first line
    sheet.activateByUser();

    EXPECT_EQ(sheet.Hands.listIndex(), 0);
    EXPECT_FALSE(sheet.activated);
    EXPECT_EQ(forms.activeForm(), &table);
    EXPECT_TRUE(table.Chat.hasFocus());
}

// The window that had the keys runs its handlers as they leave it (its chat line's Change, as
// the composition it shows goes into it; its Form_Deactivate): a window they unload never
// becomes the active one, and nothing of it is touched once it is destroyed.
class TableWatchingDeactivation : public TableWindow {
  public:
    using TableWindow::TableWindow;
    std::function<void()> onDeactivate;

  protected:
    void Form_Deactivate() override {
        if (onDeactivate) onDeactivate();
    }
};

struct UnloadingCase {
    const char* name;
    std::function<void(TableWatchingDeactivation&, std::function<void()> unload)> arrange;
};
void PrintTo(const UnloadingCase& c, std::ostream* out) {
    *out << c.name;
}

class AWindowUnloadedAsTheKeysLeaveTheActiveOne : public ::testing::TestWithParam<UnloadingCase> {
  protected:
    platform::Scheduler scheduler{platform::Scheduler::Mode::Virtual};
    forms::Forms forms{scheduler};
    EventLog log;
    TableWatchingDeactivation& table = forms.create<TableWatchingDeactivation>(log);
};

TEST_P(AWindowUnloadedAsTheKeysLeaveTheActiveOne, IsNotMadeActive) {
    Popup* popup = &forms.create<Popup>(log);
    table.show();
    table.Chat.setFocus();
    popup->show();  // by itself: the table keeps the keys
    table.compositionByUser(QStringLiteral("ni"), 2);
    GetParam().arrange(table, [&] {
        if (popup) popup->unload();
        popup = nullptr;
    });
    forms::Form& activated = *popup;
    log.clear();
    activated.activateByUser();
    EXPECT_EQ(popup, nullptr) << "the handler did not run";
    EXPECT_NE(forms.activeForm(), &activated);
    EXPECT_THAT(log, ::testing::Not(::testing::Contains("Popup_Activate")));
    EXPECT_EQ(table.Chat.text(), "ni");
    forms.collectUnloaded();
    table.activateByUser();
    EXPECT_TRUE(table.holdsKeys());
}

INSTANTIATE_TEST_SUITE_P(Form, AWindowUnloadedAsTheKeysLeaveTheActiveOne,
                         ::testing::Values(UnloadingCase{"ByTheFocusedControlsChange",
                                                         [](TableWatchingDeactivation& table,
                                                            std::function<void()> unload) {
                                                             table.Chat.onChange = [unload] {
                                                                 unload();
                                                             };
                                                         }},
                                           UnloadingCase{"ByTheWindowsDeactivate",
                                                         [](TableWatchingDeactivation& table,
                                                            std::function<void()> unload) {
                                                             table.onDeactivate = unload;
                                                         }}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace forms_test

// A window unloaded while the window system still deals with its view: the window manager
// activating the next window, a close or a key already on its way. Qt delivers those events to
// the view it holds; the view must still be there, and must no longer reach the window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPointer>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "platform/forms/form_view.h"
#include "platform/forms/input.h"
#include "platform/forms/text_box.h"
#include "platform/runtime/scheduler.h"
#include "sample_windows.h"

namespace forms_test {
namespace {

// A dialog with a line to type in; every handler a late event could reach writes to the log.
class SmallDialog : public forms::Form {
  public:
    SmallDialog(forms::Forms& forms, EventLog& log) : Form(forms), log_(log) {
        move(1500, 1500, 4200, 2250);
        setCaption("退出");
        Line.move(150, 150, 3000, 450);
        Line.onKeyDown = [this](int& k, int) {
            log_.push_back(describe("Line_KeyDown", {double(k)}));
        };
        Line.onKeyPress = [this](int& k) {
            log_.push_back(describe("Line_KeyPress", {double(k)}));
        };
        Line.onChange = [this] { log_.push_back("Line_Change"); };
        Line.onMouseDown = [this](int b, int s, float x, float y) {
            log_.push_back(describe("Line_MouseDown", {double(b), double(s), x, y}));
        };
    }

    forms::TextBox Line{*this, "Line"};

  protected:
    void Form_Activate() override { log_.push_back("Dialog_Activate"); }
    void Form_QueryUnload(bool&) override { log_.push_back("Dialog_QueryUnload"); }
    void Form_KeyDown(int& keyCode, int) override {
        log_.push_back(describe("Dialog_KeyDown", {double(keyCode)}));
    }
    void Form_KeyPress(int& keyAscii) override {
        log_.push_back(describe("Dialog_KeyPress", {double(keyAscii)}));
    }
    void Form_MouseDown(int b, int s, float x, float y) override {
        log_.push_back(describe("Dialog_MouseDown", {double(b), double(s), x, y}));
    }

  private:
    EventLog& log_;
};

class ViewLifetime : public ::testing::Test {
  protected:
    ViewLifetime() {
        forms::attachView(table);
        table.show();
        forms::attachView(dialog);
        dialog.show();
        dialogView = dynamic_cast<QWidget*>(dialog.view());
    }
    ~ViewLifetime() override {
        QApplication::setActiveWindow(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    platform::Scheduler scheduler{platform::Scheduler::Mode::Virtual};
    forms::Forms forms{scheduler};
    EventLog log;
    TableWindow& table = forms.create<TableWindow>(log);
    SmallDialog& dialog = forms.create<SmallDialog>(log);
    QPointer<QWidget> dialogView;
};

TEST_F(ViewLifetime, AWindowUnloadedWhileActiveOutlivesTheActivationOfTheNextOne) {
    ASSERT_TRUE(dialogView);
    QApplication::setActiveWindow(dialogView);
    dialog.unload();  // its cancel button
    // The manager activates the table. Qt tells the table first, whose handler is the next
    // input and collects the unloaded dialog; then it tells the dialog it is no longer active.
    QApplication::setActiveWindow(dynamic_cast<QWidget*>(table.view()));
    EXPECT_EQ(forms.activeForm(), &table);
    ASSERT_TRUE(dialogView) << "the view went while Qt was still delivering its activation";
    EXPECT_FALSE(dialogView->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(dialogView) << "the view outlived the event that retired it";
}

TEST_F(ViewLifetime, AnEditMenuOpenWhenItsWindowGoesReachesNoWindowAsItCloses) {
    ASSERT_TRUE(dialogView);
    // A right click on the dialog's text box opens its edit menu.
    const QPointF onLine(20, 20);
    dialog.mouseDown(onLine, forms::kRightButton);
    dialog.mouseUp(onLine, forms::kRightButton);
    ASSERT_TRUE(dialog.popupMenu().has_value());
    QPointer<QMenu> menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu);
    dialog.unload();
    // The player closes the menu as the window goes; the closing is told through the event
    // loop, after the window has been collected.
    if (menu) menu->hide();
    forms.collectUnloaded();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(forms.openForms(), std::vector<forms::Form*>{&table});
}

// A late event as the window system delivers it to the view.
struct LateEvent {
    std::string name;
    std::function<void(QWidget& view)> deliver;
};

void PrintTo(const LateEvent& event, std::ostream* out) {
    *out << event.name;
}

template <typename Event, typename... Arguments>
std::function<void(QWidget&)> Send(Arguments... arguments) {
    return [=](QWidget& view) {
        Event event(arguments...);
        QCoreApplication::sendEvent(&view, &event);
    };
}

class EventForARetiredView : public ViewLifetime,
                             public ::testing::WithParamInterface<LateEvent> {};

// The program retires a view only once its window has gone, so a late event that got through
// would touch a window that no longer exists, which only a sanitizer sees. Here the view is
// retired while its window still stands, and another window is the active one: an event that
// got through reaches the window's own handlers, which log it, or closes, minimises or
// activates the window, or types into its line.
TEST_P(EventForARetiredView, ReachesNoWindow) {
    ASSERT_TRUE(dialogView);
    table.activateByUser();
    ASSERT_EQ(forms.activeForm(), &table);
    auto view = dialog.detachView();
    forms::FormObserver& retiring = *view;
    retiring.retire(std::move(view));
    ASSERT_TRUE(dialogView);
    log.clear();
    GetParam().deliver(*dialogView);
    EXPECT_EQ(log, EventLog{});
    EXPECT_TRUE(dialog.isLoaded());
    EXPECT_EQ(dialog.windowState(), forms::WindowState::Normal);
    EXPECT_EQ(forms.activeForm(), &table);
    EXPECT_EQ(dialog.Line.text(), QString());
}

INSTANTIATE_TEST_SUITE_P(
    ViewLifetime, EventForARetiredView,
    ::testing::Values(
        LateEvent{"ManagersClose", Send<QCloseEvent>()},
        LateEvent{"Activation", Send<QEvent>(QEvent::WindowActivate)},
        LateEvent{"ManagersMinimise",
                  [](QWidget& view) { view.setWindowState(Qt::WindowMinimized); }},
        LateEvent{"Key", Send<QKeyEvent>(QEvent::KeyPress, int(Qt::Key_Escape), Qt::NoModifier)},
        LateEvent{"Press", Send<QMouseEvent>(QEvent::MouseButtonPress, QPointF(10, 10),
                                             QPointF(10, 10), Qt::LeftButton,
                                             Qt::MouseButtons(Qt::LeftButton), Qt::NoModifier)},
        LateEvent{"InputMethodCommit",
                  [](QWidget& view) {
                      QInputMethodEvent event;
                      event.setCommitString(QStringLiteral("你"));
                      QCoreApplication::sendEvent(&view, &event);
                  }}),
    [](const ::testing::TestParamInfo<LateEvent>& info) { return info.param.name; });

}  // namespace
}  // namespace forms_test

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

class SmallDialog : public forms::Form {
  public:
    explicit SmallDialog(forms::Forms& forms) : Form(forms) {
        move(1500, 1500, 4200, 2250);
        setCaption("退出");
        Line.move(150, 150, 3000, 450);
    }

    forms::TextBox Line{*this, "Line"};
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
    SmallDialog& dialog = forms.create<SmallDialog>();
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

struct LateEvent {
    std::string name;
    std::function<std::unique_ptr<QEvent>()> make;
};

void PrintTo(const LateEvent& event, std::ostream* out) {
    *out << event.name;
}

class EventForARetiredView : public ViewLifetime,
                             public ::testing::WithParamInterface<LateEvent> {};

TEST_P(EventForARetiredView, ReachesNoWindow) {
    ASSERT_TRUE(dialogView);
    dialog.unload();
    forms.collectUnloaded();  // the dialog is gone; its view waits for the event loop
    ASSERT_TRUE(dialogView);
    log.clear();
    const auto event = GetParam().make();
    QCoreApplication::sendEvent(dialogView, event.get());
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(forms.openForms(), std::vector<forms::Form*>{&table});
}

INSTANTIATE_TEST_SUITE_P(
    ViewLifetime, EventForARetiredView,
    ::testing::Values(
        LateEvent{"ManagersClose", [] { return std::make_unique<QCloseEvent>(); }},
        LateEvent{"Activation", [] { return std::make_unique<QEvent>(QEvent::WindowActivate); }},
        LateEvent{"Move",
                  [] { return std::make_unique<QMoveEvent>(QPoint(40, 40), QPoint(100, 100)); }},
        LateEvent{"Key",
                  [] {
                      return std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Escape,
                                                         Qt::NoModifier);
                  }},
        LateEvent{"Press",
                  [] {
                      return std::make_unique<QMouseEvent>(
                          QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                  }},
        LateEvent{"InputMethodCommit",
                  [] {
                      auto event = std::make_unique<QInputMethodEvent>();
                      event->setCommitString(QStringLiteral("你"));
                      return event;
                  }}),
    [](const ::testing::TestParamInfo<LateEvent>& info) { return info.param.name; });

}  // namespace
}  // namespace forms_test

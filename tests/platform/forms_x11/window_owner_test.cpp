// Which windows belong to the main window on the screen (X11's WM_TRANSIENT_FOR naming it), so
// that a window manager keeps them over it: those that stay above the others, pass like a
// tooltip or come up by themselves; not a window the player opens, nor the main window itself.
// And a press on a tooltip-like window asks for no activation Qt would refuse.
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QWidget>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <string>

#include "plain_window.h"
#include "platform/forms/color.h"
#include "platform/forms/form_view.h"
#include "platform/runtime/scheduler.h"
#include "support/forms_on_x_screen.h"
#include "x_screen_fixture.h"

namespace forms_x11_test {
namespace {

struct Window {
    std::string name;
    std::function<void(forms::Form&)> prepare;
    // Shown as the player's action (a press, a key), else by the program itself.
    bool byThePlayer;
    bool belongsToTheMain;
};

class WindowOwner : public OnAnXScreen<::testing::TestWithParam<Window>> {
  protected:
    // The window its WM_TRANSIENT_FOR names (none: XCB_WINDOW_NONE).
    xcb_window_t ownerOf(xcb_window_t window) const {
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(
                screen->raw(),
                xcb_get_property(screen->raw(), 0, window, XCB_ATOM_WM_TRANSIENT_FOR,
                                 XCB_ATOM_WINDOW, 0, 1),
                nullptr),
            &std::free);
        if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 4) {
            return XCB_WINDOW_NONE;
        }
        return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
    }

    // The main window, shown and active, and another window loaded beside it.
    forms::Form& showMainWindow() {
        auto& main = screen->forms().create<PlainWindow>(QRect(0, 0, 400, 300), forms::kWhite);
        forms::attachView(main);
        screen->forms().setMainForm(main);
        main.show();
        return main;
    }
};

TEST_P(WindowOwner, BelongsToTheMainWindowWhenItStaysAboveOrComesByItself) {
    forms::Form& main = showMainWindow();
    auto& window = screen->forms().create<PlainWindow>(QRect(50, 50, 160, 120), forms::kBlack);
    forms::attachView(window);
    GetParam().prepare(window);
    if (GetParam().byThePlayer) {
        screen->forms().scheduler().dispatch([&] { window.show(); },
                                             platform::Scheduler::Origin::PlayersAction);
    } else {
        window.show();
    }
    const xcb_window_t id = support::FormsOnXScreen::windowOf(window);
    ASSERT_TRUE(support::FormsOnXScreen::waitUntil([&] { return screen->viewable(id); }));
    screen->sync();

    EXPECT_EQ(ownerOf(id), GetParam().belongsToTheMain ? support::FormsOnXScreen::windowOf(main)
                                                       : xcb_window_t{XCB_WINDOW_NONE});
    EXPECT_EQ(ownerOf(support::FormsOnXScreen::windowOf(main)), xcb_window_t{XCB_WINDOW_NONE})
        << "the main window belongs to none";
}

INSTANTIATE_TEST_SUITE_P(
    Windows, WindowOwner,
    ::testing::Values(
        Window{"TopmostOpenedByThePlayer", [](forms::Form& w) { w.setTopmost(true); }, true, true},
        Window{"TooltipLike", [](forms::Form& w) { w.setTooltipLike(true); }, false, true},
        Window{"ComingUpByItself", [](forms::Form&) {}, false, true},
        Window{"OpenedByThePlayer", [](forms::Form&) {}, true, false}),
    [](const auto& info) { return info.param.name; });

// Once the player turns to the main window, a window that belonged to it only for having come
// up by itself belongs to none, so the main window can cover it; a topmost one stays its own.
TEST_F(WindowOwner, AWindowThatCameByItselfIsLetGoWhenTheMainWindowBecomesActive) {
    forms::Form& main = showMainWindow();
    const xcb_window_t mainId = support::FormsOnXScreen::windowOf(main);
    ASSERT_TRUE(support::FormsOnXScreen::waitUntil([&] { return screen->viewable(mainId); }));
    auto& arrival = screen->forms().create<PlainWindow>(QRect(50, 50, 160, 120), forms::kBlack);
    auto& topmost = screen->forms().create<PlainWindow>(QRect(250, 50, 160, 120), forms::kBlack);
    for (forms::Form* window : {&arrival, &topmost}) forms::attachView(*window);
    topmost.setTopmost(true);
    arrival.show();
    topmost.show();
    const xcb_window_t arrivalId = support::FormsOnXScreen::windowOf(arrival);
    const xcb_window_t topmostId = support::FormsOnXScreen::windowOf(topmost);
    ASSERT_TRUE(support::FormsOnXScreen::waitUntil(
        [&] { return screen->viewable(arrivalId) && screen->viewable(topmostId); }));
    ASSERT_EQ(ownerOf(arrivalId), mainId);

    // The keys go elsewhere, then back to the main window, as a click on it gives them.
    support::FormsOnXScreen::viewOf(arrival)->activateWindow();
    ASSERT_TRUE(support::FormsOnXScreen::waitUntil(
        [&] { return screen->forms().activeForm() == &arrival; }));
    support::FormsOnXScreen::viewOf(main)->activateWindow();
    ASSERT_TRUE(
        support::FormsOnXScreen::waitUntil([&] { return screen->forms().activeForm() == &main; }));
    screen->sync();

    EXPECT_EQ(ownerOf(arrivalId), xcb_window_t{XCB_WINDOW_NONE});
    EXPECT_EQ(ownerOf(topmostId), mainId);
}

// Qt warns of every activation asked for a window that takes no focus: a press on a speech
// bubble or the card asked for one each time.
TEST(TooltipLikeWindow, APressOnItAsksForNoActivation) {
    if (!support::XvfbServer::findExecutable()) GTEST_SKIP() << "Xvfb is not installed";
    support::FormsOnXScreen screen;
    ASSERT_TRUE(screen.ready()) << screen.problem();
    auto& window = screen.forms().create<PlainWindow>(QRect(50, 50, 160, 120), forms::kBlack);
    forms::attachView(window);
    window.setTooltipLike(true);
    window.show();
    QWidget* view = support::FormsOnXScreen::viewOf(window);
    ASSERT_TRUE(support::FormsOnXScreen::waitUntil(
        [&] { return screen.viewable(support::FormsOnXScreen::windowOf(window)); }));

    static int warnings = 0;
    warnings = 0;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString&) {
            if (type == QtWarningMsg) ++warnings;
        });
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 20), view->mapToGlobal(QPointF(20, 20)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(20, 20),
                        view->mapToGlobal(QPointF(20, 20)), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(view, &release);
    support::FormsOnXScreen::settle();
    qInstallMessageHandler(previous);

    EXPECT_EQ(warnings, 0);
    EXPECT_NE(screen.forms().activeForm(), &window);
}

}  // namespace
}  // namespace forms_x11_test

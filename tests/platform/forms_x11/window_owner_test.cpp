// Which windows belong to the main window on the screen (X11's WM_TRANSIENT_FOR naming it), so
// that a window manager keeps them over it: those that stay above the others, pass like a
// tooltip or come up by themselves, and, while it comes, a window the player opens (a manager
// that prevents focus stealing may map a window of no owner beneath the one with the keys);
// not the main window itself.
// And a press on a tooltip-like window asks for no activation Qt would refuse.
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QWidget>
#include <QtGlobal>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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

TEST_P(WindowOwner, BelongsToTheMainWindowAsItComes) {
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
        Window{"OpenedByThePlayer", [](forms::Form&) {}, true, true}),
    [](const auto& info) { return info.param.name; });

// Once the player turns to the main window, a window that belonged to it only while it came
// belongs to none, so the main window can cover it; a topmost one stays its own.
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

// What a window tells the window manager of itself, read off the screen.
class WindowHints : public OnAnXScreen<> {
  protected:
    std::vector<std::uint32_t> property(xcb_window_t window, const char* name,
                                        xcb_atom_t type) const {
        const xcb_atom_t atom = screen->atomNamed(name);
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(screen->raw(),
                                   xcb_get_property(screen->raw(), 0, window, atom, type, 0, 64),
                                   nullptr),
            &std::free);
        if (!reply || reply->format != 32) return {};
        const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
        return {values, values + xcb_get_property_value_length(reply.get()) / 4};
    }

    bool statesHold(xcb_window_t window, const char* state) const {
        const auto states = property(window, "_NET_WM_STATE", XCB_ATOM_ATOM);
        return std::count(states.begin(), states.end(), screen->atomNamed(state)) > 0;
    }

    // ICCCM's input hint: whether the window manager may give the window the keys.
    bool acceptsKeys(xcb_window_t window) const {
        const auto hints = property(window, "WM_HINTS", XCB_ATOM_WM_HINTS);
        return hints.size() < 2 || !(hints[0] & 1) || hints[1] != 0;
    }

    forms::Form& shownWindow(const QRect& place, const std::function<void(forms::Form&)>& prepare) {
        auto& window = screen->forms().create<PlainWindow>(place, forms::kBlack);
        forms::attachView(window);
        prepare(window);
        window.show();
        const xcb_window_t id = support::FormsOnXScreen::windowOf(window);
        EXPECT_TRUE(support::FormsOnXScreen::waitUntil([&] { return screen->viewable(id); }));
        return window;
    }
};

// The table alone has an entry in a taskbar or pager; a window over it, opened by the player or
// not, has none.
TEST_F(WindowHints, OnlyTheMainWindowHasATaskbarEntry) {
    forms::Form& main =
        shownWindow(QRect(0, 0, 400, 300), [&](forms::Form& w) { screen->forms().setMainForm(w); });
    forms::Form& opened = shownWindow(QRect(50, 50, 160, 120), [](forms::Form&) {});
    screen->sync();
    const xcb_window_t mainId = support::FormsOnXScreen::windowOf(main);
    const xcb_window_t openedId = support::FormsOnXScreen::windowOf(opened);
    EXPECT_FALSE(statesHold(mainId, "_NET_WM_STATE_SKIP_TASKBAR"));
    EXPECT_FALSE(statesHold(mainId, "_NET_WM_STATE_SKIP_PAGER"));
    EXPECT_TRUE(statesHold(openedId, "_NET_WM_STATE_SKIP_TASKBAR"));
    EXPECT_TRUE(statesHold(openedId, "_NET_WM_STATE_SKIP_PAGER"));
}

// A window that is never typed into is never given the keys by a window manager; the others
// may be.
TEST_F(WindowHints, AWindowThatNeverTakesTheKeysRefusesThemToTheWindowManager) {
    forms::Form& main =
        shownWindow(QRect(0, 0, 400, 300), [&](forms::Form& w) { screen->forms().setMainForm(w); });
    forms::Form& sheet =
        shownWindow(QRect(50, 50, 160, 120), [](forms::Form& w) { w.setNeverTakesKeys(true); });
    screen->sync();
    EXPECT_TRUE(acceptsKeys(support::FormsOnXScreen::windowOf(main)));
    EXPECT_FALSE(acceptsKeys(support::FormsOnXScreen::windowOf(sheet)));
}

// Under marco a window the main window owns is a dialog, and stays one when the toolkit tells
// the manager the window's flags anew (its frame changed while it shows).
TEST_F(WindowHints, AnOwnedWindowStaysADialogToMarcoThroughAFlagsChange) {
    screen->announceWindowManager("Marco");
    shownWindow(QRect(0, 0, 400, 300), [&](forms::Form& w) { screen->forms().setMainForm(w); });
    forms::Form& owned =
        shownWindow(QRect(50, 50, 160, 120), [](forms::Form& w) { w.setTopmost(true); });
    const xcb_window_t id = support::FormsOnXScreen::windowOf(owned);
    const auto kindOf = [&] {
        screen->sync();
        const auto kinds = property(id, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM);
        return kinds.empty() ? xcb_atom_t{XCB_ATOM_NONE} : kinds.front();
    };
    const xcb_atom_t dialog = screen->atomNamed("_NET_WM_WINDOW_TYPE_DIALOG");
    ASSERT_TRUE(support::FormsOnXScreen::waitUntil([&] { return kindOf() == dialog; }))
        << "the owned window is no dialog";
    owned.setBorderless(false);
    support::FormsOnXScreen::settle();
    EXPECT_EQ(kindOf(), dialog) << "the flags change made it a normal window again";
}

}  // namespace
}  // namespace forms_x11_test

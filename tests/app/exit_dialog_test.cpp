// The exit dialog of the real program on a player's desktop: under the window manager, which
// activates the table again as the dialog goes. Opened from the toolbar, from the table's close
// button and with Esc, it is dismissed every way a person dismisses it (取消, the manager's
// close, Alt+F4) and the client lives on; 确定 at last leaves the table and the client still
// lives, as it waits for the hall to send it to another.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <functional>
#include <iostream>
#include <memory>
#include <ostream>
#include <string>

#include "local_table.h"
#include "private_screen_test.h"
#include "program_folder.h"
#include "stand_in_hall.h"
#include "x_screen.h"

namespace app_test {
namespace {

const QString kExitCaption = QStringLiteral("退出");

// The full layout (a 1280 x 1024 screen), in the table window's pixels.
const QPoint kToolbarExit(895, 766);
const QPoint kTableCloseButton(1026, 9);
const QPoint kEmptyTable(500, 300);
// The exit dialog's buttons, in its own pixels.
const QPoint kDialogOk(92, 115);
const QPoint kDialogCancel(187, 115);

// A dismissal is followed by this long a wait in which the client must live on: the crash came
// within two seconds, once the manager had activated the table.
constexpr auto kAfterDismissal = std::chrono::milliseconds(2500);
constexpr int kTurnSeconds = 90;

class ExitDialog : public PrivateScreenTest {
  public:
    unsigned long table() const { return screen->findWindow(kTableCaption); }
    unsigned long dialog() const { return screen->findWindow(kExitCaption); }

    void clickIn(unsigned long window, QPoint at) {
        if (const auto origin = screen->origin(window)) screen->click(*origin + at);
    }
    void tapKey(const char* key) { screen->tapKey(key); }

  protected:
    void SetUp() override {
        PrivateScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        screen = std::make_unique<XScreen>(xvfb->display());
        ASSERT_TRUE(screen->ready()) << "no XTest extension on " << xvfb->display();
        app = std::make_unique<QCoreApplication>(argc, argv);
        PrepareProgramFolder(folder());
        std::string problem;
        ASSERT_TRUE(local.startServer(kTurnSeconds, problem)) << problem;
        ASSERT_TRUE(
            local.startClient(ProgramIn(folder()), ProgramEnvironment(xvfb->display(), folder())))
            << "the stand-in hall did not start the client";
        ASSERT_TRUE(local.waitUntil([&] { return local.log.has("seated "); }))
            << "the client did not log in";
        ASSERT_TRUE(local.waitUntil([&] { return table() != 0; }));
    }

    void TearDown() override {
        local.stop();
        if (HasFailure()) {
            std::cerr << "server log:\n"
                      << local.log.text() << "\nhall output:\n"
                      << local.hallOutput.toStdString() << '\n';
        }
        screen.reset();
        app.reset();
        PrivateScreenTest::TearDown();
    }

    // The client is still there after `span`, and its output holds no sanitizer's report.
    bool livesThrough(std::chrono::milliseconds span) {
        local.waitUntil([] { return false; }, span);
        return local.clientRuns() && !local.hallOutput.contains(QStringLiteral("Sanitizer"));
    }

    std::unique_ptr<XScreen> screen;
    int argc = 1;
    char name[16] = "test_app";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QCoreApplication> app;
    LocalTable local;
};

struct Opening {
    const char* name;
    std::function<void(ExitDialog&)> open;
};

void PrintTo(const Opening& opening, std::ostream* out) {
    *out << opening.name;
}

class ExitDialogOpened : public ExitDialog, public ::testing::WithParamInterface<Opening> {
  protected:
    void open() {
        // Each try is made anew while the dialog has not come: a click on a window the
        // manager is still bringing up can be lost.
        ASSERT_TRUE(local.waitUntil(
            [&] {
                if (dialog() != 0) return true;
                GetParam().open(*this);
                return local.waitUntil([&] { return dialog() != 0; }, std::chrono::seconds(5));
            },
            std::chrono::seconds(45)))
            << "no exit dialog from the " << GetParam().name;
    }
    void dismissed(const char* how) {
        EXPECT_TRUE(local.waitUntil([&] { return dialog() == 0; })) << how;
        ASSERT_TRUE(livesThrough(kAfterDismissal)) << "the client ended after " << how;
    }
};

TEST_P(ExitDialogOpened, IsDismissedEveryWayAndTheClientLivesOn) {
    ASSERT_NO_FATAL_FAILURE(open());
    clickIn(dialog(), kDialogCancel);
    ASSERT_NO_FATAL_FAILURE(dismissed("取消"));

    ASSERT_NO_FATAL_FAILURE(open());
    screen->closeByManager(dialog());
    ASSERT_NO_FATAL_FAILURE(dismissed("the manager's close"));

    ASSERT_NO_FATAL_FAILURE(open());
    screen->activateByManager(dialog());
    local.waitUntil([] { return false; }, std::chrono::milliseconds(500));
    screen->tapKey("F4", {"Alt_L"});
    ASSERT_NO_FATAL_FAILURE(dismissed("Alt+F4"));

    ASSERT_NO_FATAL_FAILURE(open());
    clickIn(dialog(), kDialogOk);
    EXPECT_TRUE(local.waitUntil([&] { return local.log.has("the client left"); }))
        << "确定 did not leave the table";
    ASSERT_NO_FATAL_FAILURE(dismissed("确定"));
}

INSTANTIATE_TEST_SUITE_P(
    UnderAWindowManager, ExitDialogOpened,
    ::testing::Values(Opening{"Toolbar", [](ExitDialog& t) { t.clickIn(t.table(), kToolbarExit); }},
                      Opening{"TableCloseButton",
                              [](ExitDialog& t) { t.clickIn(t.table(), kTableCloseButton); }},
                      Opening{"EscapeKey",
                              [](ExitDialog& t) {
                                  t.clickIn(t.table(), kEmptyTable);  // the table takes the keys
                                  t.tapKey("Escape");
                              }}),
    [](const ::testing::TestParamInfo<Opening>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace app_test

#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <memory>

#include "kept_desktop.h"
#include "program_folder.h"
#include "support/desktop_window_manager.h"
#include "support/temp_folder.h"
#include "support/xvfb_server.h"
#include "x_screen.h"
#include "xrandr.h"

namespace app_test {

// A test of the real program on an X server of its own, in a fresh folder, under the window
// manager a player's desktop has (openbox unless the test names another): it focuses,
// activates and restacks the program's windows, which the program alone on a bare server never
// sees. A test that needs the bare server (its own placement of windows, say) overrides
// withWindowManager; one that needs another screen overrides screenSize. Without Xvfb or the
// window manager the test is skipped; a derived SetUp returns when IsSkipped() or
// HasFatalFailure(). A test that leaves the desktop as it found it may share it with the next
// case of its process on the same desktop (sharesDesktop): a case that failed never does.
class PrivateScreenTest : public TempFolderTest {
  protected:
    using WindowManagerKind = support::DesktopWindowManager::Kind;
    virtual bool withWindowManager() const { return true; }
    virtual WindowManagerKind windowManagerKind() const { return WindowManagerKind::Openbox; }
    virtual support::ScreenSize screenSize() const { return {}; }
    virtual bool sharesDesktop() const { return false; }

    void SetUp() override {
        TempFolderTest::SetUp();
        if (!support::XvfbServer::findExecutable()) {
            GTEST_SKIP() << "Xvfb is not installed (package xvfb); the real program is untested";
        }
        if (withWindowManager() &&
            !support::DesktopWindowManager::findExecutable(windowManagerKind())) {
            const char* package = support::DesktopWindowManager::packageOf(windowManagerKind());
            GTEST_SKIP() << package << " is not installed (package " << package
                         << "); the real program is untested under that window manager";
        }
        if (sharesDesktop()) {
            if (auto kept =
                    TakeKeptDesktop(windowManagerKind(), withWindowManager(), screenSize())) {
                xvfb = std::move(kept->xvfb);
                windowManager = std::move(kept->windowManager);
                return;
            }
        }
        xvfb = std::make_unique<support::XvfbServer>(1, screenSize());
        ASSERT_TRUE(xvfb->running()) << xvfb->problem();
        if (withWindowManager()) {
            windowManager = std::make_unique<support::DesktopWindowManager>(xvfb->display(),
                                                                            windowManagerKind());
            ASSERT_TRUE(windowManager->running()) << windowManager->problem();
        }
    }

    void TearDown() override {
        if (sharesDesktop() && !HasFailure() && xvfb) {
            KeepDesktop(std::make_unique<KeptDesktop>(
                KeptDesktop{windowManagerKind(), withWindowManager(), screenSize(), std::move(xvfb),
                            std::move(windowManager)}));
        }
        windowManager.reset();
        xvfb.reset();
        TempFolderTest::TearDown();
    }

    std::unique_ptr<support::XvfbServer> xvfb;
    std::unique_ptr<support::DesktopWindowManager> windowManager;
};

// A person at that screen: the test looks at it and clicks and types through XTest, and runs a
// Qt application of its own for the programs it starts. A derived TearDown ends its programs
// before this one's.
class PersonAtScreenTest : public PrivateScreenTest {
  protected:
    void SetUp() override {
        PrivateScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        screen = std::make_unique<XScreen>(xvfb->display());
        ASSERT_TRUE(screen->ready()) << "no XTest extension on " << xvfb->display();
        app = std::make_unique<QCoreApplication>(argc, argv);
    }

    void TearDown() override {
        screen.reset();
        app.reset();
        PrivateScreenTest::TearDown();
    }

    // Runs xrandr on the test's screen (the monitors it defines, as a player's settings do).
    void xrandr(const QStringList& arguments) {
        const XrandrRun run = RunXrandr(xvfb->display(), folder(), arguments);
        if (!run.installed) GTEST_SKIP() << "xrandr is not installed (package x11-xserver-utils)";
        ASSERT_TRUE(run.succeeded)
            << "xrandr " << arguments.join(' ').toStdString() << ": " << run.problem;
    }

    std::unique_ptr<XScreen> screen;
    int argc = 1;
    char name[16] = "test_app";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QCoreApplication> app;
};

}  // namespace app_test

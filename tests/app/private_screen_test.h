#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "support/desktop_window_manager.h"
#include "support/temp_folder.h"
#include "support/xvfb_server.h"

namespace app_test {

// A test of the real program on an X server of its own, in a fresh folder, under the window
// manager a player's desktop has (openbox): it focuses, activates and restacks the program's
// windows, which the program alone on a bare server never sees. A test that needs the bare
// server (its own placement of windows, say) overrides withWindowManager. Without Xvfb or
// openbox the test is skipped; a derived SetUp returns when IsSkipped() or HasFatalFailure().
class PrivateScreenTest : public TempFolderTest {
  protected:
    virtual bool withWindowManager() const { return true; }

    void SetUp() override {
        TempFolderTest::SetUp();
        if (!support::XvfbServer::findExecutable()) {
            GTEST_SKIP() << "Xvfb is not installed (package xvfb); the real program is untested";
        }
        if (withWindowManager() && !support::DesktopWindowManager::findExecutable()) {
            GTEST_SKIP() << "openbox is not installed (package openbox); the real program is "
                            "untested under a window manager";
        }
        xvfb = std::make_unique<support::XvfbServer>();
        ASSERT_TRUE(xvfb->running()) << xvfb->problem();
        if (withWindowManager()) {
            windowManager = std::make_unique<support::DesktopWindowManager>(xvfb->display());
            ASSERT_TRUE(windowManager->running()) << windowManager->problem();
        }
    }

    void TearDown() override {
        windowManager.reset();
        xvfb.reset();
        TempFolderTest::TearDown();
    }

    std::unique_ptr<support::XvfbServer> xvfb;
    std::unique_ptr<support::DesktopWindowManager> windowManager;
};

}  // namespace app_test

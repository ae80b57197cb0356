#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "support/temp_folder.h"
#include "support/xvfb_server.h"

namespace app_test {

// A test of the real program on an X server of its own, in a fresh folder. Without Xvfb the
// test is skipped; a derived SetUp returns when IsSkipped() or HasFatalFailure().
class PrivateScreenTest : public TempFolderTest {
  protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        if (!support::XvfbServer::findExecutable()) {
            GTEST_SKIP() << "Xvfb is not installed (package xvfb); the real program is untested";
        }
        xvfb = std::make_unique<support::XvfbServer>();
        ASSERT_TRUE(xvfb->running()) << xvfb->problem();
    }

    std::unique_ptr<support::XvfbServer> xvfb;
};

}  // namespace app_test

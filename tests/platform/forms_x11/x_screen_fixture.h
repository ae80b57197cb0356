#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "support/forms_on_x_screen.h"
#include "support/xvfb_server.h"

// A test of our forms on a private X screen (`screen`), skipped where Xvfb is not installed.
template <typename Base = ::testing::Test>
class OnAnXScreen : public Base {
  protected:
    void SetUp() override {
        if (!support::XvfbServer::findExecutable()) GTEST_SKIP() << "Xvfb is not installed";
        screen = std::make_unique<support::FormsOnXScreen>();
        ASSERT_TRUE(screen->ready()) << screen->problem();
    }

    std::unique_ptr<support::FormsOnXScreen> screen;
};

#pragma once

#include <gtest/gtest.h>

#include <iostream>

#include "local_table.h"
#include "private_screen_test.h"
#include "program_folder.h"

namespace app_test {

// A person at the screen with the local table already running: the server with its robots,
// the hall, and the client it started seated at the table before the test begins. The turns
// are long, so that no robot's clock hurries a test that looks at the table.
class PersonAtLocalTableTest : public PersonAtScreenTest {
  protected:
    static constexpr int kTurnSeconds = 90;

    void SetUp() override {
        PersonAtScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        PrepareProgramFolder(folder());
        ASSERT_NO_FATAL_FAILURE(SitAtLocalTable(local, *screen, kTurnSeconds, ProgramIn(folder()),
                                                ProgramEnvironment(xvfb->display(), folder())));
    }

    void TearDown() override {
        local.stop();
        if (HasFailure()) std::cerr << local.outputs();
        PersonAtScreenTest::TearDown();
    }

    LocalTable local;
};

}  // namespace app_test

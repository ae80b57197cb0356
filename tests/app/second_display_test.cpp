// The client told its display by `-display` while DISPLAY names another X server, as a player
// runs it on a second server (a nested one, say): every connection of the client goes to the
// display `-display` names, so it finds the hall there and sits at the table.
#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>

#include "local_table.h"
#include "private_screen_test.h"
#include "program_folder.h"
#include "stand_in_hall.h"
#include "support/xvfb_server.h"

namespace app_test {
namespace {

// The hall and the person are on the test's screen under openbox; DISPLAY names a bare server.
class ASecondDisplay : public PersonAtScreenTest {
  protected:
    void SetUp() override {
        PersonAtScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        PrepareProgramFolder(folder());
        first = std::make_unique<support::XvfbServer>();
        ASSERT_TRUE(first->running()) << first->problem();
        std::string problem;
        ASSERT_TRUE(local.startServer({}, problem)) << problem;
    }

    void TearDown() override {
        local.stop();
        if (HasFailure()) std::cerr << local.outputs();
        first.reset();
        PersonAtScreenTest::TearDown();
    }

    std::unique_ptr<support::XvfbServer> first;
    LocalTable local;
};

TEST_F(ASecondDisplay, NamedByDisplayArgumentHoldsTheHallTheClientFinds) {
    const auto script = ClientScriptIn(folder(), "exec env DISPLAY=" + first->display() + " '" +
                                                     ProgramIn(folder()).string() + "' -display " +
                                                     xvfb->display() + " \"$@\"");
    ASSERT_TRUE(local.startClient(script, ProgramEnvironment(xvfb->display(), folder())))
        << "the stand-in hall did not start the client: " << local.hall.problem();
    ASSERT_TRUE(local.waitUntil([&] { return local.log.has("seated "); }))
        << "the client did not sit at the table";
    EXPECT_TRUE(local.waitUntil([&] { return screen->findWindow(kTableCaption) != 0; }))
        << "no table window on the display -display names";
    EXPECT_TRUE(local.waitUntil([&] { return local.hall.output.contains("received"); }))
        << "the hall received nothing from the client";
}

}  // namespace
}  // namespace app_test

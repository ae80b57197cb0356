// The table window coming back from the taskbar: a loaded plug-in is told to place its pictures
// again, once per restore; one that was unloaded is left alone. The hall's restore command and
// the window manager's reach the window by different roads, so both are driven.
#include <gtest/gtest.h>

#include <memory>

#include "connection/client_loading.h"
#include "platform/forms/form_view.h"
#include "props/props.h"
#include "support/prop_dll_fakes.h"
#include "support/sample_chests.h"

namespace props_test {
namespace {

enum class Road { HallCommand, WindowManager };

struct RestoreCase {
    const char* name;
    Road road;
    bool plugInUnloaded;  // the plug-in went away before the window was minimised
    int placements;       // FixBuffPos calls the restore makes
};

inline void PrintTo(const RestoreCase& r, std::ostream* os) {
    *os << r.name;
}

class WindowRestore : public ::testing::TestWithParam<RestoreCase> {
  protected:
    support::ClientHarness harness;
    support::PropScript script;

    void SetUp() override {
        support::ensureApplication();
        // A real window, so that the hall's system commands reach it.
        harness.attachView = forms::attachView;
        ASSERT_TRUE(support::loadTable(harness));
        client::Client& c = *harness.client;
        ASSERT_TRUE(c.MainForm->hWnd);
        c.MainForm->show();
        c.s.g_bLoggedIn = true;
        c.s.g_sPropUser = QStringLiteral("player1");
        script.chests = support::SampleChests();
        c.g_oPropDll = std::make_unique<support::ScriptedPropDll>(script);
        ASSERT_TRUE(props::InitGameDll(c));
    }

    void setState(forms::WindowState state) {
        client::MainForm& form = *harness.client->MainForm;
        if (GetParam().road == Road::WindowManager) {
            form.windowStateChangedByUser(state);
            return;
        }
        harness.desktop.sendSystemCommand(form.hWnd, state == forms::WindowState::Minimized
                                                         ? platform::SystemCommand::Minimise
                                                         : platform::SystemCommand::Restore);
        harness.scheduler.processPendingEvents();
    }
};

TEST_P(WindowRestore, TellsALoadedPlugInToPlaceItsPicturesAgain) {
    client::Client& c = *harness.client;
    if (GetParam().plugInUnloaded) {
        std::int16_t code = 0;
        props::ExitGameDll(c, code);
    }
    setState(forms::WindowState::Minimized);
    ASSERT_EQ(c.MainForm->windowState(), forms::WindowState::Minimized);
    EXPECT_EQ(script.count(QStringLiteral("FixBuffPos")), 0) << "minimising";

    setState(forms::WindowState::Normal);
    ASSERT_EQ(c.MainForm->windowState(), forms::WindowState::Normal);
    EXPECT_EQ(script.count(QStringLiteral("FixBuffPos")), GetParam().placements);
}

INSTANTIATE_TEST_SUITE_P(
    Props, WindowRestore,
    ::testing::Values(RestoreCase{"ByTheHallsRestoreCommand", Road::HallCommand, false, 1},
                      RestoreCase{"ByTheWindowManager", Road::WindowManager, false, 1},
                      RestoreCase{"AfterThePlugInWasUnloaded", Road::HallCommand, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace props_test

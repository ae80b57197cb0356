#include "platform/desktop/x11_platform_choice.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "support/scoped_environment.h"
#include "support/xvfb_server.h"

namespace {

// What the player set: Qt's platform in the environment (empty: unset) and the program's
// arguments after its name; and what Qt is to be given.
struct Case {
    const char* name;
    const char* environment;
    std::vector<std::string> arguments;
    std::vector<std::string> givenToQt;
    bool onX11;
};

void PrintTo(const Case& tried, std::ostream* out) {
    *out << tried.name;
}

class APlatformChoice : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        if (!support::XvfbServer::findExecutable()) {
            GTEST_SKIP() << "Xvfb is not installed (package xvfb); the choice is untested";
        }
        xvfb = std::make_unique<support::XvfbServer>();
        ASSERT_TRUE(xvfb->running()) << xvfb->problem();
        environment.set("DISPLAY", QByteArray::fromStdString(xvfb->display()));
    }

    std::unique_ptr<support::XvfbServer> xvfb;
    support::ScopedEnvironment environment;
};

TEST_P(APlatformChoice, GivesQtXcbOnlyWhereThePlayerNamesNoPlatform) {
    const Case& tried = GetParam();
    environment.set("QT_QPA_PLATFORM", tried.environment);
    std::vector<std::string> words = {"korvash"};
    words.insert(words.end(), tried.arguments.begin(), tried.arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    platform::X11PlatformChoice choice(int(words.size()), argv.data());
    std::vector<std::string> given;
    for (int i = 0; i < choice.argc(); ++i) given.emplace_back(choice.argv()[i]);
    EXPECT_EQ(given, tried.givenToQt);
    EXPECT_EQ(choice.argv()[choice.argc()], nullptr);
    EXPECT_TRUE(choice.displayReachable());
    EXPECT_EQ(choice.onX11(), tried.onX11);
}

INSTANTIATE_TEST_SUITE_P(
    PlayersSettings, APlatformChoice,
    ::testing::Values(
        Case{"NothingNamed", "", {"lin$"}, {"korvash", "-platform", "xcb", "lin$"}, true},
        Case{"WaylandInTheEnvironment", "wayland", {"lin$"}, {"korvash", "lin$"}, false},
        Case{"XcbFirstInTheEnvironment", "xcb;wayland", {}, {"korvash"}, true},
        Case{"WaylandByArgument",
             "",
             {"-platform", "wayland"},
             {"korvash", "-platform", "wayland"},
             false},
        Case{"OffscreenByTwoDashes",
             "",
             {"--platform", "offscreen"},
             {"korvash", "--platform", "offscreen"},
             false}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Where no X server answers, the player is told which display was tried.
TEST(AnUnreachableDisplay, IsNamedToThePlayer) {
    support::ScopedEnvironment environment;
    environment.set("DISPLAY", ":65000");
    environment.set("QT_QPA_PLATFORM", "");
    char name[] = "korvash";
    char* argv[] = {name, nullptr};
    const platform::X11PlatformChoice choice(1, argv);
    EXPECT_FALSE(choice.displayReachable());
    EXPECT_FALSE(choice.onX11());
    EXPECT_NE(choice.unreachableDisplay().find("display :65000"), std::string::npos)
        << choice.unreachableDisplay();
}

}  // namespace

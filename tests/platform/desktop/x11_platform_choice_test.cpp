/*
 * Checks how X11PlatformChoice reads QT_QPA_PLATFORM, DISPLAY and the program's arguments. Each
 * case runs twice: once with a shared Xvfb display that answers, once with a display that has no
 * server behind it. The test builds an argv, constructs the choice, and compares the display it
 * tried, its outcome, the argument list it hands Qt, and the sentences meant for the player. All
 * tests skip when Xvfb is not installed.
 */
#include "platform/desktop/x11_platform_choice.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QByteArray>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "support/scoped_environment.h"
#include "support/xvfb_server.h"

namespace platform {

// Found by the test's printer beside the class it belongs to.
void PrintTo(X11PlatformChoice::Outcome outcome, std::ostream* out) {
    using Outcome = X11PlatformChoice::Outcome;
    *out << (outcome == Outcome::X11          ? "X11"
             : outcome == Outcome::NoXDisplay ? "NoXDisplay"
                                              : "WithoutX11Windows");
}

}  // namespace platform

namespace {

using Outcome = platform::X11PlatformChoice::Outcome;
using ::testing::HasSubstr;

// No X server runs on this display.
constexpr const char* kDeadDisplay = ":65000";
// In a case's arguments, the display tried; DISPLAY then names the other one.
constexpr const char* kTriedDisplay = "$DISPLAY";

// What the player set: Qt's platform in the environment (empty: unset) and the program's
// arguments after its name; what Qt is to be given, and the outcome, where an X server answers.
// Where none answers, a platform list that accepts X11 leaves nothing to run on.
struct Case {
    const char* name;
    const char* environment;
    // May hold kTriedDisplay, which WithDisplay swaps for the display under test.
    std::vector<std::string> arguments;
    // The whole argv, program name first, with the same placeholder; it is compared only when the
    // outcome is X11.
    std::vector<std::string> givenToQt;
    // The outcome with a server answering; without one, the test derives the outcome itself.
    Outcome outcome;
};

using Tried = std::tuple<Case, bool>;  // the case, and whether an X server answers

// Lets gtest show a parameter by its name rather than by its bytes.
void PrintTo(const Case& tried, std::ostream* out) {
    *out << tried.name;
}

class APlatformChoice : public ::testing::TestWithParam<Tried> {
  protected:
    // Starts one Xvfb for the whole suite, and only if its executable is found; otherwise xvfb
    // stays null and SetUp skips every case.
    static void SetUpTestSuite() {
        if (support::XvfbServer::findExecutable()) xvfb = std::make_unique<support::XvfbServer>();
    }
    static void TearDownTestSuite() { xvfb.reset(); }

    void SetUp() override {
        if (!xvfb) GTEST_SKIP() << "Xvfb is not installed (package xvfb); the choice is untested";
        // A server that failed to start fails the case with the server's own account of why.
        ASSERT_TRUE(xvfb->running()) << xvfb->problem();
    }

    static std::unique_ptr<support::XvfbServer> xvfb;
    // DISPLAY and QT_QPA_PLATFORM are set through this member in each case.
    support::ScopedEnvironment environment;
};

std::unique_ptr<support::XvfbServer> APlatformChoice::xvfb;

// Replaces only whole words equal to "$DISPLAY". For example, {"-display", "$DISPLAY", "lin$"}
// with ":1" gives {"-display", ":1", "lin$"}; "lin$" stays as it is.
std::vector<std::string> WithDisplay(std::vector<std::string> words, const std::string& display) {
    for (std::string& word : words) {
        if (word == kTriedDisplay) word = display;
    }
    return words;
}

TEST_P(APlatformChoice, GivesQtXcbWhereThePlayersListAcceptsItAndAnXServerAnswers) {
    const auto& [tried, answers] = GetParam();
    // `display` is the one the choice should try; `other` is the opposite one, which DISPLAY names
    // whenever an argument names the display. That way a choice that read DISPLAY instead of the
    // argument would try the wrong display.
    const std::string display = answers ? xvfb->display() : kDeadDisplay;
    const std::string other = answers ? kDeadDisplay : xvfb->display();
    const std::vector<std::string> arguments = WithDisplay(tried.arguments, display);
    // True only when the arguments held the placeholder, since WithDisplay changes nothing else.
    const bool displayByArgument = arguments != tried.arguments;
    environment.set("DISPLAY", QByteArray::fromStdString(displayByArgument ? other : display));
    // An empty value stands for the player leaving the variable unset.
    environment.set("QT_QPA_PLATFORM", tried.environment);
    std::vector<std::string> words = {"korvash"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers point into `words`, which must outlive `choice`; the null at the end matches
    // the argv that main receives.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    platform::X11PlatformChoice choice(int(words.size()), argv.data());
    EXPECT_EQ(choice.display(), display);
    // With no server, an expected X11 becomes NoXDisplay, while WithoutX11Windows is kept because
    // that outcome needs no X server. For example, NothingNamed_NoXServer expects NoXDisplay, and
    // WaylandInTheEnvironment_NoXServer expects WithoutX11Windows.
    const Outcome expected = answers || tried.outcome == Outcome::WithoutX11Windows
                                 ? tried.outcome
                                 : Outcome::NoXDisplay;
    EXPECT_EQ(choice.outcome(), expected);
    // Here no argument list is checked, only that the sentence names the display that was tried.
    if (expected == Outcome::NoXDisplay) {
        EXPECT_THAT(choice.unreachableDisplaySentence(), HasSubstr("display " + display));
        return;
    }
    std::vector<std::string> given;
    for (int i = 0; i < choice.argc(); ++i) given.emplace_back(choice.argv()[i]);
    const std::vector<std::string> unchanged = words;
    // For X11 the expected list gets the same display filled in; for WithoutX11Windows Qt is given
    // the player's words unchanged.
    EXPECT_EQ(given, expected == Outcome::X11 ? WithDisplay(tried.givenToQt, display) : unchanged);
    // Qt's argv must stay null-terminated at argc, as main's is.
    EXPECT_EQ(choice.argv()[choice.argc()], nullptr);
}

// Combine pairs each case with false and true for whether a server answers, so every case runs
// twice.
INSTANTIATE_TEST_SUITE_P(
    PlayersSettings, APlatformChoice,
    ::testing::Combine(
        ::testing::Values(
            Case{"NothingNamed",
                 "",
                 {"lin$"},
                 {"korvash", "-platform", "xcb", "lin$"},
                 Outcome::X11},
            Case{"Xcb", "xcb", {"lin$"}, {"korvash", "lin$"}, Outcome::X11},
            Case{"XcbInCapitals", "XCB", {"lin$"}, {"korvash", "lin$"}, Outcome::X11},
            Case{"XcbWithAnOption", "xcb:option", {"lin$"}, {"korvash", "lin$"}, Outcome::X11},
            Case{"XcbFirstInTheEnvironment", "xcb;wayland", {}, {"korvash"}, Outcome::X11},
            Case{"WaylandInTheEnvironment",
                 "wayland",
                 {"lin$"},
                 {"korvash", "lin$"},
                 Outcome::WithoutX11Windows},
            Case{"WaylandThenXcb",
                 "wayland;xcb",
                 {"lin$"},
                 {"korvash", "-platform", "xcb", "lin$"},
                 Outcome::X11},
            Case{"WaylandEglThenXcbInCapitals",
                 "wayland-egl;XCB",
                 {"lin$"},
                 {"korvash", "-platform", "xcb", "lin$"},
                 Outcome::X11},
            Case{"WaylandThenXcbWithAnOption",
                 "wayland;;xcb:option",
                 {"lin$"},
                 {"korvash", "-platform", "xcb:option", "lin$"},
                 Outcome::X11},
            Case{"Offscreen",
                 "offscreen",
                 {"lin$"},
                 {"korvash", "lin$"},
                 Outcome::WithoutX11Windows},
            Case{"WaylandByArgument",
                 "",
                 {"-platform", "wayland"},
                 {"korvash", "-platform", "wayland"},
                 Outcome::WithoutX11Windows},
            Case{"OffscreenByTwoDashes",
                 "",
                 {"--platform", "offscreen"},
                 {"korvash", "--platform", "offscreen"},
                 Outcome::WithoutX11Windows},
            // The argument overrides the environment, and is itself given xcb in its place.
            Case{"WaylandThenXcbByArgumentBeforeOthers",
                 "offscreen",
                 {"-platform", "wayland;xcb", "lin$"},
                 {"korvash", "-platform", "xcb", "lin$"},
                 Outcome::X11},
            Case{"WaylandByArgumentAfterOthersOverXcb",
                 "xcb",
                 {"lin$", "--platform", "wayland"},
                 {"korvash", "lin$", "--platform", "wayland"},
                 Outcome::WithoutX11Windows},
            Case{"XcbInCapitalsByArgumentOverWayland",
                 "wayland",
                 {"lin$", "-platform", "XCB"},
                 {"korvash", "lin$", "-platform", "XCB"},
                 Outcome::X11},
            Case{"LastOfTwoPlatformArguments",
                 "",
                 {"-platform", "xcb", "lin$", "-platform", "wayland;xcb"},
                 {"korvash", "-platform", "xcb", "lin$", "-platform", "xcb"},
                 Outcome::X11},
            Case{"EmptyPlatformArgument",
                 "",
                 {"-platform", "", "lin$"},
                 {"korvash", "-platform", "xcb", "lin$"},
                 Outcome::X11},
            Case{"PlatformOptionWithoutAValue",
                 "",
                 {"lin$", "-platform"},
                 {"korvash", "-platform", "xcb", "lin$", "-platform"},
                 Outcome::X11},
            Case{"DisplayByArgumentBeforeOthers",
                 "",
                 {"-display", kTriedDisplay, "lin$"},
                 {"korvash", "-platform", "xcb", "-display", kTriedDisplay, "lin$"},
                 Outcome::X11},
            Case{"DisplayByArgumentAfterOthers",
                 "wayland;xcb",
                 {"lin$", "--display", kTriedDisplay},
                 {"korvash", "-platform", "xcb", "lin$", "--display", kTriedDisplay},
                 Outcome::X11}),
        ::testing::Bool()),
    [](const ::testing::TestParamInfo<Tried>& info) {
        // For example, "Xcb" becomes "Xcb_XServerAnswers" and "Xcb_NoXServer".
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) ? "_XServerAnswers" : "_NoXServer");
    });

// Where no X server answers, the player is told which display was tried.
TEST(AnUnreachableDisplay, IsNamedToThePlayer) {
    support::ScopedEnvironment environment;
    environment.set("DISPLAY", kDeadDisplay);
    // Nothing names a platform, so the choice goes for X11 and must reach ":65000".
    environment.set("QT_QPA_PLATFORM", "");
    char name[] = "korvash";
    char* argv[] = {name, nullptr};
    const platform::X11PlatformChoice choice(1, argv);
    EXPECT_EQ(choice.outcome(), Outcome::NoXDisplay);
    // The display comes from DISPLAY here, since no argument names one.
    EXPECT_THAT(choice.unreachableDisplaySentence(), HasSubstr("display :65000"));
}

// A platform without X11 windows is named to the player with the setting that named it.
struct Named {
    const char* name;
    const char* environment;
    std::vector<std::string> arguments;
    // Each part must appear somewhere in the sentence; their order is not checked.
    std::vector<std::string> wordsToThePlayer;
};

void PrintTo(const Named& named, std::ostream* out) {
    *out << named.name;
}

class APlatformWithoutX11Windows : public ::testing::TestWithParam<Named> {};

TEST_P(APlatformWithoutX11Windows, IsNamedWithTheSettingToChange) {
    const Named& named = GetParam();
    support::ScopedEnvironment environment;
    // No DISPLAY is set: a platform without X11 windows is decided before any server is asked.
    environment.set("QT_QPA_PLATFORM", named.environment);
    std::vector<std::string> words = {"korvash"};
    words.insert(words.end(), named.arguments.begin(), named.arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const platform::X11PlatformChoice choice(int(words.size()), argv.data());
    // A fatal assertion, because the sentence has meaning only for this outcome.
    ASSERT_EQ(choice.outcome(), Outcome::WithoutX11Windows);
    const std::string sentence =
        choice.withoutX11WindowsSentence("the table cannot reach the hall");
    for (const std::string& part : named.wordsToThePlayer) EXPECT_THAT(sentence, HasSubstr(part));
}

// The first case names the environment variable as the setting to change. The second shows that a
// -platform argument overrides xcb in the environment and is named as the argument instead.
INSTANTIATE_TEST_SUITE_P(
    PlayersSettings, APlatformWithoutX11Windows,
    ::testing::Values(
        Named{"InTheEnvironment",
              "wayland",
              {},
              {"\"wayland\" that QT_QPA_PLATFORM names", "the table cannot reach the hall",
               "add xcb to QT_QPA_PLATFORM (as in \"wayland;xcb\") or unset it"}},
        Named{"ByArgument",
              "xcb",
              {"-platform", "offscreen"},
              {"\"offscreen\" that the -platform argument names",
               "add xcb to the -platform argument (as in \"offscreen;xcb\") or leave it out"}}),
    [](const ::testing::TestParamInfo<Named>& info) { return std::string(info.param.name); });

}  // namespace

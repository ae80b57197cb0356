// The programs without a display to reach, as a newcomer meets them on a machine without X:
// the stand-in hall's help needs none, and where no X display answers both programs say so in
// words rather than ending silently or with the toolkit's crash.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <ostream>
#include <string>
#include <tuple>

namespace {

using ::testing::HasSubstr;

struct Ended {
    std::string output;  // both outputs
    int status = -1;
};

// Runs a program with neither an X server nor any other window system to reach, where
// `variables` (for env(1): -u NAME or NAME=value, quoted for the shell) are set or unset.
Ended RunWithoutDisplay(const std::string& program, const std::string& arguments,
                        const std::string& variables = {}) {
    const std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_SESSION_TYPE=wayland " +
        variables + " '" + program + "' " + arguments + " 2>&1";
    Ended ended;
    FILE* run = ::popen(command.c_str(), "r");
    if (!run) return ended;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), int(buffer.size()), run)) ended.output += buffer.data();
    ended.status = ::pclose(run);
    return ended;
}

TEST(StandInHall, PrintsItsHelpWithoutADisplay) {
    const Ended hall = RunWithoutDisplay(KORVASH_HALL_EXE, "--help");
    ASSERT_TRUE(WIFEXITED(hall.status)) << hall.output;
    EXPECT_EQ(WEXITSTATUS(hall.status), 0) << hall.output;
    for (const char* option : {"--client", "--start", "--field"}) {
        EXPECT_THAT(hall.output, HasSubstr(option));
    }
}

// What a player's machine without an X display may hold: the variables it sets or unsets, the
// display the programs name to the player.
struct Machine {
    const char* name;
    const char* variables;  // as RunWithoutDisplay takes them
    const char* display;    // how the words name the display tried
};

struct Program {
    const char* name;
    const char* path;
    const char* arguments;
};

void PrintTo(const Machine& machine, std::ostream* out) {
    *out << machine.name;
}

void PrintTo(const Program& program, std::ostream* out) {
    *out << program.name;
}

using Tried = std::tuple<Machine, Program>;

class WithoutAnXDisplay : public ::testing::TestWithParam<Tried> {};

// Both end at once with a failure, whatever platform Qt might otherwise find or fail to find
// (its own failure is a crash).
TEST_P(WithoutAnXDisplay, TheProgramSaysSoAndEndsWithAFailure) {
    const auto& [machine, program] = GetParam();
    const Ended run = RunWithoutDisplay(program.path, program.arguments, machine.variables);
    EXPECT_THAT(run.output,
                HasSubstr(std::string("no X display can be reached (") + machine.display + ")"));
    ASSERT_TRUE(WIFEXITED(run.status)) << "ended by signal " << WTERMSIG(run.status) << ":\n"
                                       << run.output;
    EXPECT_EQ(WEXITSTATUS(run.status), 1) << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Machines, WithoutAnXDisplay,
    ::testing::Combine(
        ::testing::Values(Machine{"DisplayUnset", "", "DISPLAY is not set"},
                          Machine{"NoServerOnTheDisplay", "DISPLAY=:65000", "display :65000"},
                          Machine{"WaylandSessionWithoutXWayland",
                                  "WAYLAND_DISPLAY=korvash-no-compositor XDG_CURRENT_DESKTOP=KDE",
                                  "DISPLAY is not set"},
                          Machine{"XcbInCapitals", "QT_QPA_PLATFORM=XCB", "DISPLAY is not set"},
                          Machine{"WaylandThenXcb", "'QT_QPA_PLATFORM=wayland;xcb'",
                                  "DISPLAY is not set"}),
        ::testing::Values(Program{"Client", KORVASH_EXE, "'lin$secret$127.0.0.1$1$'"},
                          Program{"Hall", KORVASH_HALL_EXE, ""})),
    [](const ::testing::TestParamInfo<Tried>& info) {
        return std::string(std::get<1>(info.param).name) + "_" + std::get<0>(info.param).name;
    });

}  // namespace

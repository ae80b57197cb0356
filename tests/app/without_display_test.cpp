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

namespace {

using ::testing::HasSubstr;

struct Ended {
    std::string output;  // both outputs
    int status = -1;
};

// Runs a program with neither an X server nor any other window system to reach.
Ended RunWithoutDisplay(const std::string& program, const std::string& arguments) {
    const std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "
        "XDG_SESSION_TYPE=wayland '" +
        program + "' " + arguments + " 2>&1";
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

struct Program {
    const char* name;
    const char* path;
    const char* arguments;
};

void PrintTo(const Program& program, std::ostream* out) {
    *out << program.name;
}

class WithoutAnXDisplay : public ::testing::TestWithParam<Program> {};

// The client ends at once; the hall leaves its end to the toolkit, which may find a platform
// of another kind to show on (here it finds none).
TEST_P(WithoutAnXDisplay, TheProgramSaysSoAndEndsWithAFailure) {
    const Ended run = RunWithoutDisplay(GetParam().path, GetParam().arguments);
    EXPECT_THAT(run.output, HasSubstr("no X display can be reached (DISPLAY is not set)"));
    EXPECT_FALSE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Programs, WithoutAnXDisplay,
    ::testing::Values(Program{"Client", KORVASH_EXE, "'lin$secret$127.0.0.1$1$'"},
                      Program{"Hall", KORVASH_HALL_EXE, ""}),
    [](const ::testing::TestParamInfo<Program>& info) { return std::string(info.param.name); });

}  // namespace

// The stand-in hall's help, the first thing a newcomer asks of it, needs no display.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

using ::testing::HasSubstr;

TEST(StandInHall, PrintsItsHelpWithoutADisplay) {
    // Neither an X server nor any other window system to reach.
    const std::string command =
        std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ") + "'" KORVASH_HALL_EXE
                                                                               "' --help 2>&1";
    FILE* hall = ::popen(command.c_str(), "r");
    ASSERT_NE(hall, nullptr);
    std::string help;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), int(buffer.size()), hall)) help += buffer.data();
    const int status = ::pclose(hall);
    ASSERT_TRUE(WIFEXITED(status)) << help;
    EXPECT_EQ(WEXITSTATUS(status), 0) << help;
    for (const char* option : {"--client", "--start", "--field"}) {
        EXPECT_THAT(help, HasSubstr(option));
    }
}

}  // namespace

// The server's program as `./dev run` starts it: a port that another program holds stops it at
// once, with a message that says so.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "server/loopback.h"

namespace server_test {
namespace {

struct Outcome {
    int exitCode = -1;
    std::string output;
};

Outcome RunServer(const std::string& arguments) {
    const std::string command = std::string(KORVASH_SERVER_EXE) + " " + arguments + " 2>&1";
    Outcome outcome;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return outcome;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) outcome.output += buffer;
    const int status = ::pclose(pipe);
    if (WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
    return outcome;
}

TEST(ServerProgram, APortAlreadyInUseStopsItWithAClearMessage) {
    const auto held = tableserver::net::listenOnSignedLoopbackPort();
    ASSERT_TRUE(held);
    const std::string port = std::to_string(tableserver::net::localPort(held.get()));
    const Outcome outcome = RunServer("--port " + port + " --seed 1");
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_NE(outcome.output.find("port " + port + " on 127.0.0.1 is already in use"),
              std::string::npos)
        << outcome.output;
    EXPECT_NE(outcome.output.find("--port"), std::string::npos) << outcome.output;
}

}  // namespace
}  // namespace server_test

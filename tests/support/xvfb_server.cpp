#include "support/xvfb_server.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "support/child_process.h"
#include "support/loopback.h"

namespace support {

namespace {
constexpr std::chrono::seconds kStartLimit{15};
}

std::optional<std::string> XvfbServer::findExecutable() {
    return FindOnPath("Xvfb");
}

XvfbServer::XvfbServer(int screens, ScreenSize size) {
    const auto program = findExecutable();
    if (!program) {
        problem_ = "Xvfb is not installed (package xvfb)";
        return;
    }
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        problem_ = "cannot make a pipe";
        return;
    }
    UniqueFd readEnd(fds[0]);
    // Kept clear of 3, where the child is to find it.
    UniqueFd writeEnd(::fcntl(fds[1], F_DUPFD_CLOEXEC, 10));
    ::close(fds[1]);

    // Xvfb writes the display number it chose to descriptor 3 once it is ready. It never resets:
    // a server resets when its last client leaves, dropping every connection still being set
    // up, and a test's helpers come and go (a probe leaves just as a window manager or the
    // client connects).
    std::vector<std::string> arguments = {*program,    "-displayfd", "3",
                                          "-nolisten", "tcp",        "-noreset"};
    const std::string geometry =
        std::to_string(size.width) + "x" + std::to_string(size.height) + "x24";
    for (int screen = 0; screen < screens; ++screen) {
        arguments.insert(arguments.end(), {"-screen", std::to_string(screen), geometry});
    }
    pid_ = SpawnHelper(arguments, output_, problem_, std::nullopt, writeEnd.get());
    writeEnd.reset();
    if (pid_ < 0) return;

    const auto number = ReadLine(readEnd.get(), std::chrono::steady_clock::now() + kStartLimit);
    if (!number) {
        int status = 0;
        const bool ended = ::waitpid(pid_, &status, WNOHANG) == pid_;
        if (ended) pid_ = -1;
        problem_ = "Xvfb did not report a display (" +
                   (ended ? EndOf(status) : std::string("still running")) + "): " + output_.said();
        stop();
        return;
    }
    display_ = ":" + *number;
}

XvfbServer::~XvfbServer() {
    stop();
}

void XvfbServer::stop() {
    StopChild(pid_);
}

}  // namespace support

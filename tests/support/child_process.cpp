/*
 * Starts, watches and ends the helper programs the tests run beside them, using POSIX calls.
 * SpawnHelper launches a program by its path with posix_spawn, with standard input from /dev/null
 * and both outputs going into an OutputCapture's temporary file. said() reads that file back from
 * its start when a failure needs explaining. AwaitHelper polls a readiness check while watching
 * for an early exit, and ReadLine takes the first line a helper writes to a descriptor. StopChild
 * and WaitForEnd reap children and set the caller's pid to -1 once a child is gone, so it is never
 * reaped twice.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

// The process's own environment: children inherit it when no list is given, and InSessionOfItsOwn
// walks it.
extern char** environ;

namespace support {

std::optional<std::string> FindOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    // With PATH unset, the search falls back to /usr/bin:/bin. Empty entries are skipped, so the
    // current folder is never searched.
    std::istringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        if (folder.empty()) continue;
        const auto candidate = std::filesystem::path(folder) / name;
        // The first executable match in PATH order wins.
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return std::nullopt;
}

OutputCapture::OutputCapture() {
    std::string name = (std::filesystem::temp_directory_path() / "korvash-helper-XXXXXX").string();
    // mkostemp rewrites the XXXXXX in `name` in place, so `name` then holds the real path.
    // O_CLOEXEC keeps the descriptor out of other children except where dup2 places it on 1 and 2.
    // O_APPEND keeps each write at the end of the file.
    fd_ = ::mkostemp(name.data(), O_CLOEXEC | O_APPEND);
    // On failure fd_ stays -1 and path_ stays empty, which the destructor and said() check.
    if (fd_ >= 0) path_ = name;
}

OutputCapture::~OutputCapture() {
    if (fd_ < 0) return;
    ::close(fd_);
    ::unlink(path_.c_str());
}

std::string OutputCapture::said() const {
    if (fd_ < 0) return "(its output could not be kept: no temporary file)";
    std::string text(64 * 1024, '\0');
    // pread reads from offset 0 without moving the shared offset. A failed or empty read gives an
    // empty string.
    const ssize_t got = ::pread(fd_, text.data(), text.size(), 0);
    text.resize(got > 0 ? std::size_t(got) : 0);
    return text;
}

pid_t SpawnHelper(const std::vector<std::string>& arguments, const OutputCapture& output,
                  std::string& problem, const std::optional<std::vector<std::string>>& environment,
                  int descriptor3) {
    // Copies are made because posix_spawn takes non-const char*. They must outlive the spawn call.
    std::vector<std::string> words = arguments;
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables;
    std::vector<char*> envp;
    if (environment) {
        variables = *environment;
        for (auto& variable : variables) envp.push_back(variable.data());
        envp.push_back(nullptr);
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // A helper that reads standard input gets end of file at once and does not wait on the test's
    // terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    const int sink = output.fd();
    if (sink >= 0) {
        posix_spawn_file_actions_adddup2(&actions, sink, 1);
        posix_spawn_file_actions_adddup2(&actions, sink, 2);
    } else {
        // Without a capture file, the helper's output is thrown away.
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    // A descriptor dup'ed onto itself would stay close-on-exec: it is kept clear of 3.
    if (descriptor3 >= 0 && descriptor3 != 3) {
        posix_spawn_file_actions_adddup2(&actions, descriptor3, 3);
    }
    pid_t pid = -1;
    // posix_spawn does not search PATH, so argv[0] must already be a path, such as FindOnPath's
    // result. It returns an error number rather than setting errno.
    const int failed = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(),
                                     environment ? envp.data() : environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        problem = "cannot start " + arguments[0] + ": " + std::strerror(failed);
        return -1;
    }
    return pid;
}

std::string EndOf(int status) {
    // An exit(1) gives "exit 1", and a child killed by SIGSEGV gives "signal 11".
    if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
    return "exit " + std::to_string(WEXITSTATUS(status));
}

std::vector<std::string> InSessionOfItsOwn(const std::vector<std::string>& own) {
    std::vector<std::string> variables = own;
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable = *entry;
        const auto named = [&](const std::string& set) {
            // The names are compared up to and including '=', so "DISPLAY=:1" in `own` replaces
            // DISPLAY but not DISPLAYX.
            return variable.compare(0, set.find('=') + 1, set, 0, set.find('=') + 1) == 0;
        };
        if (variable.rfind("SESSION_MANAGER=", 0) == 0 ||
            std::any_of(own.begin(), own.end(), named)) {
            continue;
        }
        variables.push_back(variable);
    }
    return variables;
}

std::vector<pid_t> ChildrenOf(pid_t pid) {
    // Only the main thread's children are listed. A missing file gives an empty list.
    std::ifstream list("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) +
                       "/children");
    std::vector<pid_t> children;
    for (pid_t child = 0; list >> child;) children.push_back(child);
    return children;
}

std::optional<std::string> ReadLine(int fd, std::chrono::steady_clock::time_point deadline) {
    std::string line;
    // Bytes are read one at a time so nothing past the line end is taken from `fd`.
    while (line.empty() || line.back() != '\n') {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return std::nullopt;
        pollfd entry{fd, POLLIN, 0};
        // A signal to the test program (a child ending) interrupts the wait, not the line.
        const int ready = ::poll(&entry, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return std::nullopt;
        char c;
        ssize_t got = 0;
        do {
            got = ::read(fd, &c, 1);
        } while (got < 0 && errno == EINTR);
        // A result of 0 is end of file: the helper closed `fd` before a full line, and the partial
        // line is dropped.
        if (got != 1) return std::nullopt;
        line.push_back(c);
    }
    line.pop_back();
    return line;
}

void StopChild(pid_t& pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    // 200 checks 10 ms apart give the child two seconds to end on SIGTERM.
    for (int i = 0; i < 200; ++i) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
}

std::string AwaitHelper(pid_t& pid, const std::string& name, const std::string& awaited,
                        const OutputCapture& output, std::chrono::steady_clock::time_point deadline,
                        std::chrono::milliseconds every, const std::function<bool()>& ready) {
    // Readiness is checked first, so a helper already ready returns at once.
    while (!ready()) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            return name + " ended at its start (" + EndOf(status) + "): " + output.said();
        }
        if (std::chrono::steady_clock::now() > deadline) {
            return name + " did not " + awaited + ": " + output.said();
        }
        std::this_thread::sleep_for(every);
    }
    return {};
}

std::optional<int> WaitForEnd(pid_t& pid, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        const pid_t reaped = ::waitpid(pid, &status, WNOHANG);
        if (reaped == pid) {
            pid = -1;
            return status;
        }
        // Any error other than an interrupted wait, such as ECHILD, clears `pid` without a status.
        if (reaped < 0 && errno != EINTR) {
            pid = -1;
            return std::nullopt;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            // StopChild also sets `pid` to -1.
            StopChild(pid);
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace support

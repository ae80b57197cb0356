#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// What the tests' helper programs (a private X server, a window manager) share: finding the
// program, starting it with what it says kept for a failure message, waiting for it, and ending
// it.
namespace support {

// `name` in a folder of PATH, if it is there and may be run.
std::optional<std::string> FindOnPath(const std::string& name);

// A temporary file that a helper's standard output and standard error both go to, read back
// when the helper fails: programs such as openbox say why on standard output, others on
// standard error. Removed with the object.
class OutputCapture {
  public:
    OutputCapture();
    ~OutputCapture();
    OutputCapture(const OutputCapture&) = delete;
    OutputCapture& operator=(const OutputCapture&) = delete;

    int fd() const { return fd_; }
    // What the helper has said so far (its first 64 KiB), or why nothing could be kept.
    std::string said() const;

  private:
    int fd_ = -1;
    std::string path_;
};

// Starts `arguments` (the program's path first) with standard input from /dev/null, both
// outputs into `output`, and `environment` (a list of NAME=VALUE; this process's own when
// nullopt). `descriptor3`, when not -1, is handed to the child as its descriptor 3. Returns the
// child's pid, or -1 with `problem` set.
pid_t SpawnHelper(const std::vector<std::string>& arguments, const OutputCapture& output,
                  std::string& problem,
                  const std::optional<std::vector<std::string>>& environment = std::nullopt,
                  int descriptor3 = -1);

// A desktop program's environment: `own` (NAME=VALUE each), then this process's variables that
// `own` does not set, less the session manager's address, which a program started by a test
// must not find.
std::vector<std::string> InSessionOfItsOwn(const std::vector<std::string>& own);

// The first line a helper writes to `fd` (without its line end), or nullopt when none came by
// `deadline` or the helper closed it first.
std::optional<std::string> ReadLine(int fd, std::chrono::steady_clock::time_point deadline);

// "exit 1", "signal 11": how a child that was reaped with `status` ended.
std::string EndOf(int status);

// The processes `pid` started (a program and the D-Bus daemon under dbus-run-session, say).
std::vector<pid_t> ChildrenOf(pid_t pid);

// Asks the child to end (SIGTERM), kills it after two seconds, reaps it and sets `pid` to -1.
void StopChild(pid_t& pid);

// Waits until the helper `pid`, just started as `name`, is `ready` (asked every `every`): an
// empty string then. Otherwise why not, with what it said on `output`: it ended (reaped, `pid`
// set to -1) or `deadline` passed before it did `awaited` ("take the screen"); the caller ends
// a helper still running.
std::string AwaitHelper(pid_t& pid, const std::string& name, const std::string& awaited,
                        const OutputCapture& output, std::chrono::steady_clock::time_point deadline,
                        std::chrono::milliseconds every, const std::function<bool()>& ready);

// The status of the child `pid` once it ended, reaped (`pid` set to -1); one still running
// after `limit` is stopped (StopChild) and nullopt returned.
std::optional<int> WaitForEnd(pid_t& pid, std::chrono::milliseconds limit);

}  // namespace support

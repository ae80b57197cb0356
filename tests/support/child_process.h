#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

// What the tests' helper programs (a private X server, a window manager) share: finding the
// program, and ending it.
namespace support {

// `name` in a folder of PATH, if it is there and may be run.
std::optional<std::string> FindOnPath(const std::string& name);

// Asks the child to end (SIGTERM), kills it after two seconds, reaps it and sets `pid` to -1.
void StopChild(pid_t& pid);

}  // namespace support

#pragma once

// Internal to the window manager library: what the program keeps of its telling the window
// manager commands, per X connection beside the record of the manager's ways (the tests try it
// too).

#include <map>
#include <memory>
#include <string>

namespace platform {
class Scheduler;
}

namespace window_manager {

class CommandConnection;
class SwayArrivalRule;
class SwayPlacement;

struct ManagerCommands {
    // Per command socket, the program's one connection there while a piece holds it.
    std::map<std::string, std::weak_ptr<CommandConnection>> connections;
    // sway's rule for arrivals and its placing of the windows, as the program made them as it
    // started (the first made and still there of each): the windows tell these.
    SwayArrivalRule* arrivalRule = nullptr;
    SwayPlacement* placement = nullptr;
};

// The record of the toolkit's X connection (one of its own without an X display).
ManagerCommands& toolkitManagerCommands();

// The program's connection to the command socket at `socketPath`, which every piece telling
// commands there shares while any of them holds it; made anew, on the scheduler given, where
// none is held or the one held runs on another scheduler.
std::shared_ptr<CommandConnection> commandConnectionTo(platform::Scheduler& scheduler,
                                                       const std::string& socketPath);

}  // namespace window_manager

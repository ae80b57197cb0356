#pragma once

// Internal to the window manager library: for its own pieces (the tests try it too).

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/scheduler.h"

namespace window_manager {

class PendingCommand;

// One connection to a window manager's command socket, in i3's protocol (sway's or i3's), that
// carries the commands of every piece of the program telling that manager anything. The manager
// answers the commands of one connection in the order it read them: their answers are matched
// to them in that order.
//
// Nothing blocks the one thread: the scheduler carries the socket's readiness and a timer per
// command for its limit. The socket is opened at the first command and again at the next one
// after it failed (nobody listened, the manager closed it or answered what is no answer of its
// own); a failure fails every command still waiting for its answer.
class CommandConnection {
  public:
    CommandConnection(platform::Scheduler& scheduler, std::string socketPath);
    ~CommandConnection();
    CommandConnection(const CommandConnection&) = delete;
    CommandConnection& operator=(const CommandConnection&) = delete;

    // Tells `command`; `answered` runs on the scheduler's thread, once and never inside this
    // call, with whether the manager answered within `limit` that it succeeded. An answer that
    // comes after the limit is read and let be: the later commands still hear their own.
    [[nodiscard]] PendingCommand tell(const std::string& command, std::chrono::milliseconds limit,
                                      std::function<void(bool succeeded)> answered);

    platform::Scheduler& scheduler() const { return scheduler_; }

  private:
    friend class PendingCommand;
    struct Waiting;

    bool open();
    void ready(bool readable, bool writable);
    bool send();
    // Reads what has come; false where the connection failed.
    bool receive();
    // A whole answer was read: the first command waiting hears it.
    void answerRead();
    void fail();
    void hearLater(std::shared_ptr<Waiting> waiting, bool succeeded);
    void close();

    platform::Scheduler& scheduler_;
    std::string socketPath_;
    int fd_ = -1;
    std::optional<platform::FdWatch> watch_;
    std::vector<char> outgoing_;
    std::size_t sent_ = 0;
    std::vector<char> incoming_;
    std::optional<std::uint32_t> payloadLength_;
    // The commands sent or still to send whose answers are to come, in the order told; one
    // whose limit passed stays until its answer is read.
    std::deque<std::shared_ptr<Waiting>> waiting_;
};

// A command told, for whoever waits for its answer: dropped before the answer is heard, its
// handler never runs.
class PendingCommand {
  public:
    ~PendingCommand() { drop(); }
    PendingCommand(PendingCommand&& other) noexcept = default;
    PendingCommand& operator=(PendingCommand&& other) noexcept;
    PendingCommand(const PendingCommand&) = delete;
    PendingCommand& operator=(const PendingCommand&) = delete;

  private:
    friend class CommandConnection;
    explicit PendingCommand(std::weak_ptr<CommandConnection::Waiting> waiting)
        : waiting_(std::move(waiting)) {}
    void drop();

    std::weak_ptr<CommandConnection::Waiting> waiting_;
};

}  // namespace window_manager

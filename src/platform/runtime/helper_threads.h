#pragma once

#include <chrono>
#include <functional>
#include <future>
#include <thread>
#include <vector>

namespace platform {

// The threads that facilities of the one thread start for a call the system offers only as a
// blocking one (a host name lookup). A facility hands its result back to the one thread as an
// event and never waits for its thread; this owner does, so that no helper outlives it: an ended
// helper is joined when the next one starts, and the owner's end waits for those still running.
class HelperThreads {
  public:
    // The longest the end waits for a helper the system holds (a name server that never
    // answers); one still running then is left to the process's exit.
    static constexpr std::chrono::seconds kEndWait{10};

    HelperThreads() = default;
    ~HelperThreads();
    HelperThreads(const HelperThreads&) = delete;
    HelperThreads& operator=(const HelperThreads&) = delete;

    // Runs `work` on a thread of its own; std::system_error when the system makes no thread.
    void start(std::function<void()> work);

  private:
    struct Helper {
        std::thread thread;
        std::future<void> ended;  // ready once the thread is past `work` and its thread-locals
    };
    void joinEnded();

    std::vector<Helper> helpers_;
};

}  // namespace platform

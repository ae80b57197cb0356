#include "platform/runtime/helper_threads.h"

namespace platform {

HelperThreads::~HelperThreads() {
    const auto deadline = std::chrono::steady_clock::now() + kEndWait;
    for (Helper& helper : helpers_) {
        if (helper.ended.wait_until(deadline) == std::future_status::ready) {
            helper.thread.join();
        } else {
            helper.thread.detach();
        }
    }
}

void HelperThreads::start(std::function<void()> work) {
    joinEnded();
    helpers_.reserve(helpers_.size() + 1);  // a running thread is never left without its owner
    std::promise<void> ended;
    std::future<void> endedFuture = ended.get_future();
    std::thread thread([work = std::move(work), ended = std::move(ended)]() mutable {
        work();
        ended.set_value_at_thread_exit();
    });
    helpers_.push_back({std::move(thread), std::move(endedFuture)});
}

// A helper that has ended is past everything it does: joining it does not hold the one thread.
void HelperThreads::joinEnded() {
    std::erase_if(helpers_, [](Helper& helper) {
        if (helper.ended.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            return false;
        }
        helper.thread.join();
        return true;
    });
}

}  // namespace platform

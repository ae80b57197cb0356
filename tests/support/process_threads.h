#pragma once

// The threads of the test program itself, as the system sees them. Header-only: every test
// program's exit (tests/test_environment.cpp) uses it, with or without the support library.
#include <QThreadPool>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <thread>

namespace support {

// The process's threads, the calling one included. A thread counts until the system has removed
// it, not only until whoever waited for it has stopped waiting.
inline std::size_t ThreadCount() {
    std::error_code error;
    std::size_t count = 0;
    for (std::filesystem::directory_iterator task("/proc/self/task", error), end;
         !error && task != end; task.increment(error)) {
        ++count;
    }
    return count;
}

// Ends Qt's pool threads (the conversions of large pictures run on them, and they end on their
// own whenever they have idled long enough) and waits, at most `limit`, until the calling thread
// is the process's only one: Qt's own wait returns before the system has removed them. Whether
// the calling thread is the only one.
inline bool EndOtherThreads(std::chrono::milliseconds limit) {
    if (QThreadPool* pool = QThreadPool::globalInstance()) pool->waitForDone();
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (ThreadCount() > 1) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace support

// Linked into every test program: the environment the tests rely on, however they are started
// (ctest, ./dev test, or the program run by hand).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

#include "support/process_threads.h"

#if defined(__SANITIZE_ADDRESS__)
#define KORVASH_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORVASH_LEAK_CHECKED 1
#endif
#endif
#ifndef KORVASH_LEAK_CHECKED
#define KORVASH_LEAK_CHECKED 0
#endif
#if KORVASH_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

extern "C" {
// Qt's, fontconfig's and the X libraries' process-lifetime caches are freed by the OS at exit.
const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n"
           "leak:libQt6Gui\n"
           "leak:libQt6Core\n"
           "leak:libQt6Widgets\n"
           "leak:libdbus\n"
           "leak:libharfbuzz\n"
           "leak:libfreetype\n"
           "leak:libX11\n"
           "leak:libxcb\n";
}
}

namespace {

constexpr int kSkippedStatus = KORVASH_SKIPPED_STATUS;

// The leak checker runs at exit and stops every thread to read its memory; a thread caught
// half-way through its exit makes it fault ("Tracer caught signal 11"), failing a program whose
// tests passed. Our own threads are joined by their owners; Qt's pool threads are ended and
// waited for once the last test has run, while Qt is still whole (at static destruction its
// pool may already be gone). The leak check itself runs then too, not at exit: static
// destruction unloads Qt's plugins, and a library with thread-local storage unloaded before the
// check leaves an entry the checker reads as memory and faults on (the same "Tracer caught
// signal 11"). Once run, the check at exit is skipped.
class ThreadsEnd : public ::testing::Environment {
  public:
    void TearDown() override {
        if (!support::EndOtherThreads(std::chrono::seconds(10))) {
            std::cerr << "test program: " << support::ThreadCount() - 1
                      << " other thread(s) still running at exit\n";
        }
#if KORVASH_LEAK_CHECKED
        __lsan_do_leak_check();
#endif
    }
};

// GoogleTest ends with status 0 when every case it ran skipped (or none matched the filter), so
// ctest would report a suite that ran nothing, an X11 suite on a machine without Xvfb, as
// passed. Such a run ends with kSkippedStatus instead, which ctest reads as skipped
// (SKIP_RETURN_CODE, cmake/korvash.cmake); a run with a failure keeps its status. Once the last
// event is told, after the summary and any report file are written.
class NothingRanIsSkipped : public ::testing::EmptyTestEventListener {
  public:
    void OnTestProgramEnd(const ::testing::UnitTest& run) override {
        if (run.successful_test_count() > 0 || run.failed_test_count() > 0 || !run.Passed()) {
            return;
        }
        std::cout << "test program: no case ran to the end (" << run.skipped_test_count()
                  << " skipped)\n";
        std::cout.flush();
        std::fflush(nullptr);
        // Everything the program checks at its end (the leaks, the threads) ran in the
        // environment's TearDown already.
        std::_Exit(kSkippedStatus);
    }
};

struct TestEnvironment {
    TestEnvironment() {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        const auto folder = std::filesystem::path(KORVASH_BUILD_DIR) / "test-tmp";
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
        ::setenv("KORVASH_TEST_TMP", folder.c_str(), 0);
        // Google Test owns what it is given.
        ::testing::AddGlobalTestEnvironment(std::make_unique<ThreadsEnd>().release());
        ::testing::UnitTest::GetInstance()->listeners().Append(
            std::make_unique<NothingRanIsSkipped>().release());
    }
};

const TestEnvironment environment;

}  // namespace

#include "platform/runtime/end_on_signals.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <atomic>

#include "platform/runtime/scheduler.h"

namespace platform {

namespace {

// The pipe's end the handler writes to; -1 while no object is there.
std::atomic<int> gSignalPipe{-1};
static_assert(std::atomic<int>::is_always_lock_free, "read in a signal handler");

extern "C" void WriteSignal(int number) {
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    // Non-blocking: a full pipe already holds an end.
    if (const int fd = gSignalPipe.load(); fd >= 0) (void)!::write(fd, &byte, 1);
    errno = savedErrno;
}

}  // namespace

EndOnSignals::EndOnSignals(Scheduler& scheduler, std::initializer_list<int> signals) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
    readEnd_ = ends[0];
    writeEnd_ = ends[1];
    gSignalPipe.store(writeEnd_);
    watch_ = std::make_unique<FdWatch>(scheduler, readEnd_, [this](bool, bool) {
        unsigned char drained[64];
        while (::read(readEnd_, drained, sizeof drained) > 0) {
        }
        QCoreApplication::exit(0);
        endProgram(0);
    });
    watch_->setInterest(true, false);
    for (const int number : signals) {
        // A signal the program was started ignoring (nohup's SIGHUP, a background job's SIGINT)
        // stays ignored: whoever started it asked so.
        struct sigaction earlier {};
        if (::sigaction(number, nullptr, &earlier) != 0 || earlier.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = WriteSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        if (::sigaction(number, &action, nullptr) == 0) earlier_.emplace_back(number, earlier);
    }
}

EndOnSignals::~EndOnSignals() {
    for (const auto& [number, earlier] : earlier_) ::sigaction(number, &earlier, nullptr);
    gSignalPipe.store(-1);
    watch_.reset();
    if (readEnd_ >= 0) ::close(readEnd_);
    if (writeEnd_ >= 0) ::close(writeEnd_);
}

}  // namespace platform

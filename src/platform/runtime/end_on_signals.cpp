#include "platform/runtime/end_on_signals.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <array>
#include <atomic>

#include "platform/runtime/scheduler.h"

namespace platform {

namespace {

// The pipe's end the handler writes to; -1 while no object is there.
std::atomic<int> gSignalPipe{-1};
static_assert(std::atomic<int>::is_always_lock_free, "read in a signal handler");

// The signals taken, 0 after the last; read by the handler.
constexpr std::size_t kMostSignals = 8;
std::array<std::atomic<int>, kMostSignals + 1> gTaken{};

extern "C" void WriteSignal(int number) {
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    // Non-blocking: a full pipe already holds an end.
    if (const int fd = gSignalPipe.load(); fd >= 0) (void)!::write(fd, &byte, 1);
    // The orderly end is on its way; should it hang, the next signal (another Ctrl+C, the
    // desktop's second SIGTERM) ends the program at once, as the signal's own action does.
    struct sigaction ownAction {};
    ownAction.sa_handler = SIG_DFL;
    sigemptyset(&ownAction.sa_mask);
    for (const auto& taken : gTaken) {
        const int signal = taken.load();
        if (signal == 0) break;
        ::sigaction(signal, &ownAction, nullptr);
    }
    errno = savedErrno;
}

}  // namespace

EndOnSignals::EndOnSignals(Scheduler& scheduler, std::initializer_list<int> signals) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
    readEnd_ = Descriptor(ends[0]);
    writeEnd_ = Descriptor(ends[1]);
    gSignalPipe.store(writeEnd_.get());
    watch_ = std::make_unique<FdWatch>(scheduler, readEnd_.get(), [this](bool, bool) {
        unsigned char drained[64];
        while (::read(readEnd_.get(), drained, sizeof drained) > 0) {
        }
        QCoreApplication::exit(0);
        endProgram(0);
    });
    watch_->setInterest(true, false);
    std::size_t count = 0;
    for (const int number : signals) {
        // A signal the program was started ignoring (nohup's SIGHUP, a background job's SIGINT)
        // stays ignored: whoever started it asked so.
        struct sigaction earlier {};
        if (count == kMostSignals || ::sigaction(number, nullptr, &earlier) != 0 ||
            earlier.sa_handler == SIG_IGN) {
            continue;
        }
        gTaken[count].store(number);
        gTaken[count + 1].store(0);
        struct sigaction action {};
        action.sa_handler = WriteSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        if (::sigaction(number, &action, nullptr) == 0) {
            earlier_.emplace_back(number, earlier);
            ++count;
        }
    }
}

EndOnSignals::~EndOnSignals() {
    for (const auto& [number, earlier] : earlier_) ::sigaction(number, &earlier, nullptr);
    gTaken[0].store(0);
    gSignalPipe.store(-1);
    watch_.reset();
}

}  // namespace platform

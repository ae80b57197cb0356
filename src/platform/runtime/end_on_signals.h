#pragma once

#include <signal.h>

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "platform/files/descriptor.h"

namespace platform {

class FdWatch;
class Scheduler;

// Ends the program through its normal end when one of `signals` comes: the desktop's logout
// (SIGTERM), the terminal's hang-up (SIGHUP), the user's Ctrl+C (SIGINT). The end unwinds as
// any other, so every object's destructor runs, which the signals' own action (the process
// killed at once) skips, leaving the program's temporary files behind.
//
// The handler only writes the signal's number into a pipe, which the scheduler watches on the
// one thread like any descriptor. (A signalfd would need the signals blocked in every thread,
// including the toolkit's, before any of them starts; a pipe takes the signal on any thread.)
// Modal dialogs' own event loops are left too, so that a dialog left open does not hold the
// end. A second signal, while that end is on its way (or hangs), ends the program at once. A
// signal the program was started ignoring stays ignored. One object at a time, for at most
// eight signals; its end puts the signals' earlier handling back.
class EndOnSignals {
  public:
    EndOnSignals(Scheduler& scheduler, std::initializer_list<int> signals);
    ~EndOnSignals();
    EndOnSignals(const EndOnSignals&) = delete;
    EndOnSignals& operator=(const EndOnSignals&) = delete;

  private:
    Descriptor readEnd_;
    Descriptor writeEnd_;
    std::vector<std::pair<int, struct sigaction>> earlier_;
    std::unique_ptr<FdWatch> watch_;
};

}  // namespace platform

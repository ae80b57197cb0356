#pragma once

#include <filesystem>
#include <string>

#include "platform/files/descriptor.h"

namespace platform {

// One copy of the program per user: an advisory lock on a file in the user's runtime folder.
// The lock goes with the process, so a crashed copy never blocks the next one.
//
// The folder and the file must be the user's own, not links, and the folder writable by no
// one else: where another account could make the lock file first, it could hold the lock and
// keep the program from starting as if a copy ran. Anything else is refused as unusable, with
// its reason, never taken for a running copy.
class SingleInstanceLock {
  public:
    // $XDG_RUNTIME_DIR, else "<temporary folder>/<programName>-<uid>", a folder of the user's
    // own that this makes (mode 0700) when it is missing; tests pass their own folder. Empty
    // where neither is there: the lock is then refused with its reason.
    static std::filesystem::path defaultFolder(const std::string& programName = "korvash");

    SingleInstanceLock(const std::filesystem::path& folder, const std::string& programName);
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    enum class Outcome { Acquired, HeldByAnotherCopy, Unusable };
    Outcome outcome() const { return outcome_; }
    // False when another copy holds the lock (App.PrevInstance) or it cannot be kept.
    bool acquired() const { return outcome_ == Outcome::Acquired; }
    // Why the lock is Unusable, naming the folder or file at fault; empty otherwise.
    const std::string& problem() const { return problem_; }

  private:
    void refuse(const std::filesystem::path& where, const std::string& why);
    void refuseWithoutFolder();

    Descriptor file_;
    Outcome outcome_ = Outcome::Unusable;
    std::string problem_;
};

}  // namespace platform

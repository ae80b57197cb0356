#include "platform/runtime/single_instance.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <system_error>
#include <utility>

namespace platform {

namespace {

enum class Kind { Folder, File };

// Why the opened folder or lock file is not the user's own; empty when it is.
std::string NotOwnBecause(int fd, Kind kind) {
    struct stat found {};
    if (::fstat(fd, &found) != 0) return std::strerror(errno);
    if (found.st_uid != ::geteuid()) {
        return "it belongs to another account (uid " + std::to_string(found.st_uid) + ")";
    }
    if (kind == Kind::Folder && (found.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        return "other accounts may write to it";
    }
    if (kind == Kind::File && !S_ISREG(found.st_mode)) return "it is no file";
    return {};
}

// Why the folder or the lock file could not be opened, which never follows a link (a link
// opened as a folder is no folder).
std::string OpenFailure(int error) {
    if (error == ELOOP) return "it is a link";
    if (error == ENOTDIR) return "it is a link or no folder";
    return std::strerror(error);
}

}  // namespace

std::filesystem::path SingleInstanceLock::defaultFolder(const std::string& programName) {
    // A relative runtime folder is no folder of the session's: the XDG rules say to ignore it.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        runtime && std::filesystem::path(runtime).is_absolute()) {
        return runtime;
    }
    // The temporary folder is everyone's: the lock goes into a folder of the user's own in it.
    // One that is there already is taken as it is, for the lock to check.
    std::error_code missing;
    const auto temporary = std::filesystem::temp_directory_path(missing);
    if (missing || !temporary.is_absolute()) return {};
    const auto own = temporary / (programName + "-" + std::to_string(::getuid()));
    ::mkdir(own.c_str(), 0700);
    return own;
}

SingleInstanceLock::SingleInstanceLock(const std::filesystem::path& folder,
                                       const std::string& programName) {
    if (folder.empty()) {
        refuseWithoutFolder();
        return;
    }
    // Relative, the folder would be wherever the program happens to be started.
    if (!folder.is_absolute()) {
        refuse(folder, "it is no absolute path");
        return;
    }
    // The folder and the file are opened without following a link and checked through the
    // descriptors opened, so nothing can be put in their place between the check and the use.
    const Descriptor opened(
        ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!opened) {
        refuse(folder, OpenFailure(errno));
        return;
    }
    if (const std::string why = NotOwnBecause(opened.get(), Kind::Folder); !why.empty()) {
        refuse(folder, why);
        return;
    }
    const auto name = programName + "-" + std::to_string(::getuid()) + ".lock";
    Descriptor file(
        ::openat(opened.get(), name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!file) {
        refuse(folder / name, OpenFailure(errno));
        return;
    }
    if (const std::string why = NotOwnBecause(file.get(), Kind::File); !why.empty()) {
        refuse(folder / name, why);
        return;
    }
    if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
        outcome_ = Outcome::HeldByAnotherCopy;
        return;
    }
    file_ = std::move(file);
    outcome_ = Outcome::Acquired;
}

SingleInstanceLock::~SingleInstanceLock() = default;

void SingleInstanceLock::refuse(const std::filesystem::path& where, const std::string& why) {
    outcome_ = Outcome::Unusable;
    problem_ = "the single-instance lock cannot be kept in " + where.string() + ": " + why;
}

void SingleInstanceLock::refuseWithoutFolder() {
    outcome_ = Outcome::Unusable;
    problem_ =
        "the single-instance lock has no folder: XDG_RUNTIME_DIR names none and no temporary "
        "folder is there (TMPDIR)";
}

}  // namespace platform

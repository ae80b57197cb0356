#include "platform/runtime/single_instance.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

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
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) return runtime;
    // The temporary folder is everyone's: the lock goes into a folder of the user's own in it.
    // One that is there already is taken as it is, for the lock to check.
    std::error_code ignored;
    const auto own = std::filesystem::temp_directory_path(ignored) /
                     (programName + "-" + std::to_string(::getuid()));
    ::mkdir(own.c_str(), 0700);
    return own;
}

SingleInstanceLock::SingleInstanceLock(const std::filesystem::path& folder,
                                       const std::string& programName) {
    // The folder and the file are opened without following a link and checked through the
    // descriptors opened, so nothing can be put in their place between the check and the use.
    const int opened = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (opened < 0) {
        refuse(folder, OpenFailure(errno));
        return;
    }
    if (const std::string why = NotOwnBecause(opened, Kind::Folder); !why.empty()) {
        ::close(opened);
        refuse(folder, why);
        return;
    }
    const auto name = programName + "-" + std::to_string(::getuid()) + ".lock";
    const int fd = ::openat(opened, name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    const int openError = errno;
    ::close(opened);
    if (fd < 0) {
        refuse(folder / name, OpenFailure(openError));
        return;
    }
    if (const std::string why = NotOwnBecause(fd, Kind::File); !why.empty()) {
        ::close(fd);
        refuse(folder / name, why);
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        outcome_ = Outcome::HeldByAnotherCopy;
        return;
    }
    fd_ = fd;
    outcome_ = Outcome::Acquired;
}

SingleInstanceLock::~SingleInstanceLock() {
    if (fd_ >= 0) ::close(fd_);
}

void SingleInstanceLock::refuse(const std::filesystem::path& where, const std::string& why) {
    outcome_ = Outcome::Unusable;
    problem_ = "the single-instance lock cannot be kept in " + where.string() + ": " + why;
}

}  // namespace platform

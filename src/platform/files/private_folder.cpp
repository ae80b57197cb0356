#include "platform/files/private_folder.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "platform/files/folder_removal.h"

namespace platform {

namespace {

constexpr std::size_t kRandomLength = 6;  // mkdtemp's X's
// A name taken from under a maker by another's removal (see TakeFolder) is made again; a few
// tries are many, as the removal takes only folders whose owner is gone.
constexpr int kTries = 8;

bool IsOwnClosedFolder(const struct stat& found) {
    return S_ISDIR(found.st_mode) && found.st_uid == ::geteuid() && (found.st_mode & 07777) == 0700;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// "<stem>-" and mkdtemp's random part: letters and digits.
bool HasPattern(std::string_view name, std::string_view stem) {
    if (name.size() != stem.size() + 1 + kRandomLength || !name.starts_with(stem) ||
        name[stem.size()] != '-') {
        return false;
    }
    return std::all_of(name.end() - kRandomLength, name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

// The folders to remove should the process leave through exit() while their objects live.
// A toolkit that loses its display does so from deep in the event loop, where no destructor
// of the objects on the stack runs. Locked: exit() may come from any thread.
class FoldersAtExit {
  public:
    void add(int folder, const std::string& path) {
        const std::lock_guard lock(mutex_);
        folders_.push_back({folder, path, ::getpid()});
    }

    // Removes the folder now, and forgets it; the descriptor stays open.
    void remove(int folder) {
        const std::lock_guard lock(mutex_);
        const auto found = std::find_if(folders_.begin(), folders_.end(),
                                        [&](const Entry& entry) { return entry.folder == folder; });
        if (found == folders_.end()) return;
        removeFolder(*found);
        folders_.erase(found);
    }

    void removeAll() {
        const std::lock_guard lock(mutex_);
        // A child forked from the process that leaves through exit() has copies of its
        // parent's folders, not folders of its own.
        for (const Entry& entry : folders_)
            if (entry.owner == ::getpid()) removeFolder(entry);
        folders_.clear();
    }

  private:
    struct Entry {
        int folder;
        std::string path;
        pid_t owner;
    };
    static void removeFolder(const Entry& entry) {
        RemoveFolderContents(entry.folder);
        ::rmdir(entry.path.c_str());
    }

    std::mutex mutex_;
    std::vector<Entry> folders_;
};

FoldersAtExit& LeftAtExit() {
    static FoldersAtExit folders;
    // Registered after the list is made, so that it runs before the list is destroyed.
    [[maybe_unused]] static const bool registered =
        std::atexit([] { LeftAtExit().removeAll(); }) == 0;
    return folders;
}

// Removes the user's own folders of the pattern under `parent` whose process is gone: their
// lock can be taken. Only direct entries, looked at without following links, and entered
// through the descriptor that was checked, so no link or replaced entry leads elsewhere.
void RemoveAbandoned(const std::filesystem::path& parent, std::string_view stem) {
    const Descriptor folder(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder) return;
    for (const std::string& name : FolderEntries(folder.get())) {
        if (!HasPattern(name, stem)) continue;
        struct stat seen {};
        if (::fstatat(folder.get(), name.c_str(), &seen, AT_SYMLINK_NOFOLLOW) != 0 ||
            !IsOwnClosedFolder(seen)) {
            continue;
        }
        const Descriptor found(
            ::openat(folder.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        struct stat opened {};
        if (!found || ::fstat(found.get(), &opened) != 0 || !SameFile(seen, opened) ||
            !IsOwnClosedFolder(opened) || ::flock(found.get(), LOCK_EX | LOCK_NB) != 0) {
            continue;
        }
        RemoveFolderContents(found.get());
        ::unlinkat(folder.get(), name.c_str(), AT_REMOVEDIR);
    }
}

// The folder made at `made`, locked, unless another's removal took it first: between mkdtemp
// and the lock a new folder looks abandoned. A removal holds the lock until the folder is gone,
// so a lock taken on a folder that is still there at its name keeps it.
Descriptor TakeFolder(const std::string& made) {
    Descriptor folder(::open(made.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat opened {
    }, named{};
    if (!folder || ::flock(folder.get(), LOCK_EX | LOCK_NB) != 0 ||
        ::fstat(folder.get(), &opened) != 0 || ::lstat(made.c_str(), &named) != 0 ||
        !SameFile(opened, named)) {
        return {};
    }
    // mkdtemp's mode less the process's umask: the removal of abandoned folders looks for 0700.
    ::fchmod(folder.get(), 0700);
    return folder;
}

}  // namespace

PrivateFolder::PrivateFolder(const std::filesystem::path& parent, std::string_view stem) {
    // A relative parent would put the folder wherever the process happens to stand.
    if (!parent.is_absolute()) return;
    RemoveAbandoned(parent, stem);
    for (int attempt = 0; attempt < kTries; ++attempt) {
        std::string name = (parent / stem).native();
        name += "-XXXXXX";
        // mkdtemp makes the folder with mode 0700 and fails rather than take one that exists.
        if (::mkdtemp(name.data()) == nullptr) return;
        folder_ = TakeFolder(name);
        if (!folder_) {
            // Empty: gone already where another's removal took it.
            ::rmdir(name.c_str());
            continue;
        }
        LeftAtExit().add(folder_.get(), name);
        path_ = std::move(name);
        return;
    }
}

PrivateFolder::~PrivateFolder() {
    // Removed while still locked, so no other's removal of abandoned folders meets it half-way.
    if (path_) LeftAtExit().remove(folder_.get());
}

}  // namespace platform

#include "platform/files/folder_removal.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <string_view>

#include "platform/files/descriptor.h"

namespace platform {

namespace {

// Deeper than any folder this program makes; a limit keeps a hostile tree from using up the
// descriptors or the stack.
constexpr int kDepthLimit = 32;

void RemoveContents(int folder, int depth) {
    for (const std::string& name : FolderEntries(folder)) {
        if (::unlinkat(folder, name.c_str(), 0) == 0 || errno != EISDIR) continue;
        if (depth >= kDepthLimit) continue;
        const Descriptor inner(
            ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!inner) continue;
        RemoveContents(inner.get(), depth + 1);
        ::unlinkat(folder, name.c_str(), AT_REMOVEDIR);
    }
}

}  // namespace

std::vector<std::string> FolderEntries(int folder) {
    std::vector<std::string> names;
    // The listing takes its descriptor over and closes it: a copy of the caller's.
    const int listed = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    if (listed < 0) return names;
    DIR* listing = ::fdopendir(listed);
    if (!listing) {
        ::close(listed);
        return names;
    }
    // From the folder's start, wherever an earlier listing of the same folder stopped.
    ::rewinddir(listing);
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    ::closedir(listing);
    return names;
}

void RemoveFolderContents(int folder) {
    RemoveContents(folder, 0);
}

}  // namespace platform

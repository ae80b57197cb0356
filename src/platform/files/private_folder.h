#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/files/descriptor.h"

namespace platform {

// A folder that belongs to this process alone, for files that no other program, other copy of
// this one or other user may read, replace or delete while they are in use: made fresh under a
// parent folder, with a name nobody else has and access for its owner only, and removed with
// everything in it when the object goes, or when the process leaves through exit() while the
// object lives (as a toolkit leaves when its display connection breaks).
//
// A process that ends without either (killed, crashed) leaves its folder behind: each new
// object removes those of its parent and stem whose process is gone. Liveness is told by a
// lock, not a process id: the object holds an exclusive flock on its folder for its life, and
// the system lets go of it when the process ends, however it ends. A process id in the name
// would be reused by an unrelated process, which would keep a dead folder alive, or, checked
// by program name, make a live copy's folder look dead.
class PrivateFolder {
  public:
    // Makes "<parent>/<stem>-XXXXXX" (the X's random letters and digits), after removing the
    // user's own folders of that pattern there, mode 0700, that no process holds. A parent
    // that is no absolute path of a folder the process may write into, or a full disk, leaves
    // the object without a folder.
    PrivateFolder(const std::filesystem::path& parent, std::string_view stem);
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    // The folder; nullopt when it could not be made.
    const std::optional<std::filesystem::path>& path() const { return path_; }

  private:
    std::optional<std::filesystem::path> path_;
    Descriptor folder_;  // open, and locked, while the object lives
};

}  // namespace platform

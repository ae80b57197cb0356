#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace platform {

// A folder that belongs to this process alone, for files that no other program, other copy of
// this one or other user may read, replace or delete while they are in use: made fresh under a
// parent folder, with a name nobody else has and access for its owner only, and removed with
// everything in it when the object goes.
class PrivateFolder {
  public:
    // Makes "<parent>/<stem>-XXXXXX" (the X's random). A parent that is no absolute path of a
    // folder the process may write into, or a full disk, leaves the object without a folder.
    PrivateFolder(const std::filesystem::path& parent, std::string_view stem);
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    // The folder; nullopt when it could not be made.
    const std::optional<std::filesystem::path>& path() const { return path_; }

  private:
    std::optional<std::filesystem::path> path_;
};

}  // namespace platform

#include "platform/files/private_folder.h"

#include <stdlib.h>

#include <string>
#include <system_error>

namespace platform {

PrivateFolder::PrivateFolder(const std::filesystem::path& parent, std::string_view stem) {
    // A relative parent would put the folder wherever the process happens to stand.
    if (!parent.is_absolute()) return;
    std::string name = (parent / stem).native();
    name += "-XXXXXX";
    // mkdtemp makes the folder with mode 0700 and fails rather than take one that exists.
    if (::mkdtemp(name.data()) != nullptr) path_ = std::move(name);
}

PrivateFolder::~PrivateFolder() {
    if (!path_) return;
    std::error_code ignored;
    std::filesystem::remove_all(*path_, ignored);
}

}  // namespace platform

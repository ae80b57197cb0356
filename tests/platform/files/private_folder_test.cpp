#include "platform/files/private_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "support/temp_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class PrivateFolderTest : public TempFolderTest {};

// Two copies of the program under one runtime folder each get a folder of their own, closed to
// everyone else, and each takes its folder away with whatever is left in it.
TEST_F(PrivateFolderTest, IsFreshForEachOwnerOnlyAndGoesWithEverythingInIt) {
    std::optional<PrivateFolder> first(std::in_place, folder(), "pictures");
    const PrivateFolder second(folder(), "pictures");
    ASSERT_TRUE(first->path().has_value());
    ASSERT_TRUE(second.path().has_value());
    EXPECT_NE(*first->path(), *second.path());
    for (const fs::path& made : {*first->path(), *second.path()}) {
        EXPECT_EQ(made.parent_path(), folder());
        EXPECT_EQ(made.filename().string().rfind("pictures-", 0), 0u) << made;
        EXPECT_TRUE(fs::is_directory(fs::symlink_status(made)));
        EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all);
    }

    const fs::path gone = *first->path();
    std::ofstream(gone / "tmp46.GIF") << "GIF89a";
    fs::create_directories(gone / "inner");
    std::ofstream(gone / "inner" / "left.GIF") << "GIF89a";
    first.reset();
    EXPECT_FALSE(fs::exists(gone));
    EXPECT_TRUE(fs::is_directory(*second.path()));
}

// Where no folder can be made the object has none, and nothing is made anywhere else.
TEST_F(PrivateFolderTest, HasNoFolderWhereNoneCanBeMade) {
    std::ofstream(folder() / "a file") << "x";
    fs::create_directories(folder() / "closed");
    fs::permissions(folder() / "closed", fs::perms::owner_read | fs::perms::owner_exec);
    struct Case {
        const char* name;
        fs::path parent;
    };
    const Case cases[] = {
        {"a relative parent", fs::path("relative") / "runtime"},
        {"no parent", fs::path()},
        {"a missing parent", folder() / "missing"},
        {"a file as the parent", folder() / "a file"},
        {"a parent closed for writing", folder() / "closed"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The super-user writes into a closed folder all the same.
        if (::geteuid() == 0 && test.parent == folder() / "closed") continue;
        const PrivateFolder made(test.parent, "pictures");
        EXPECT_FALSE(made.path().has_value());
    }
    EXPECT_FALSE(fs::exists("relative"));
    EXPECT_TRUE(fs::is_empty(folder() / "closed"));
    fs::permissions(folder() / "closed", fs::perms::owner_all);
}

}  // namespace
}  // namespace platform

#include "platform/files/private_folder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "support/temp_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class PrivateFolderTest : public TempFolderTest {};

// Another process that makes a folder under `parent` and ends as `end` says, once the folder
// (holding a picture, a folder of its own and links out of it) is there.
class OtherProcess {
  public:
    enum class End {
        Stays,         // until the object goes
        Killed,        // ends with neither destructors nor exit handlers
        LeavesByExit,  // exit(1) while its folder lives, as the toolkit ends on a lost display
    };

    OtherProcess(const fs::path& parent, End end) {
        int said[2], told[2];
        if (::pipe(said) != 0 || ::pipe(told) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(said[0]);
            ::close(told[1]);
            const PrivateFolder made(parent, "pictures");
            const std::string path = made.path() ? made.path()->string() : std::string();
            if (made.path()) {
                std::ofstream(*made.path() / "tmp46.GIF") << "GIF89a";
                fs::create_directories(*made.path() / "inner");
                std::ofstream(*made.path() / "inner" / "left.GIF") << "GIF89a";
                fs::create_symlink(parent.parent_path() / "outside.txt",
                                   *made.path() / "file link");
                fs::create_directory_symlink(parent.parent_path() / "outside",
                                             *made.path() / "folder link");
            }
            (void)!::write(said[1], path.data(), path.size());
            ::close(said[1]);
            if (end == End::LeavesByExit) std::exit(1);
            if (end == End::Killed) ::raise(SIGKILL);
            if (end == End::Stays) {
                char ignored;
                (void)!::read(told[0], &ignored, 1);
            }
            ::_exit(0);
        }
        ::close(said[1]);
        ::close(told[0]);
        told_ = told[1];
        std::string path;
        char buffer[256];
        for (ssize_t n; (n = ::read(said[0], buffer, sizeof buffer)) > 0;) path.append(buffer, n);
        ::close(said[0]);
        folder = path;
        if (end != End::Stays) reap();
    }
    ~OtherProcess() { reap(); }
    OtherProcess(const OtherProcess&) = delete;
    OtherProcess& operator=(const OtherProcess&) = delete;

    // The folder it made; empty when it made none.
    fs::path folder;
    // How it ended, once it has (a wait status).
    int status = -1;

  private:
    void reap() {
        if (told_ >= 0) ::close(told_);
        told_ = -1;
        if (pid_ > 0) ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    pid_t pid_ = -1;
    int told_ = -1;
};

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

// A process that leaves through exit() while its folder lives takes the folder with it: the
// toolkit ends the program so when its connection to the display breaks.
TEST_F(PrivateFolderTest, GoesWithAProcessThatLeavesThroughExit) {
    std::ofstream(folder() / "outside.txt") << "kept";
    fs::create_directories(folder() / "outside");
    fs::create_directories(folder() / "runtime");
    const OtherProcess other(folder() / "runtime", OtherProcess::End::LeavesByExit);
    ASSERT_FALSE(other.folder.empty());
    EXPECT_TRUE(WIFEXITED(other.status) && WEXITSTATUS(other.status) == 1) << other.status;
    EXPECT_FALSE(fs::exists(fs::symlink_status(other.folder)));
    EXPECT_TRUE(fs::exists(folder() / "outside.txt"));
    EXPECT_TRUE(fs::is_directory(folder() / "outside"));
}

// A folder removed by its object's end is not looked at again when the process exits: the name,
// free again, may have been taken by another meanwhile.
TEST_F(PrivateFolderTest, AFolderGoneWithItsObjectIsLeftAloneAtExit) {
    const pid_t child = ::fork();
    if (child == 0) {
        std::optional<PrivateFolder> made(std::in_place, folder(), "pictures");
        if (!made->path()) ::_exit(2);
        const fs::path path = *made->path();
        made.reset();
        // Another process takes the name.
        if (::mkdir(path.c_str(), 0700) != 0) ::_exit(3);
        std::ofstream(path / "theirs.GIF") << "GIF89a";
        std::exit(0);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    int found = 0;
    for (const auto& entry : fs::directory_iterator(folder())) {
        ++found;
        EXPECT_TRUE(fs::exists(entry.path() / "theirs.GIF")) << entry.path();
    }
    EXPECT_EQ(found, 1);
}

// What the next folder made under a parent may find there.
struct Found {
    const char* name;
    enum class Kind { KilledOwnersFolder, RunningOwnersFolder, Folder, LinkToFolder, File } kind;
    bool removed = false;
    // For what the test makes itself: the name, the mode and whether another user owns it.
    const char* entry = "pictures-Ab12Cd";
    mode_t mode = 0700;
    bool anotherUser = false;
};

// Makes `found` under `parent`; returns what to look for afterwards (a link's target).
fs::path Make(const Found& found, const fs::path& parent, std::optional<OtherProcess>& owner) {
    using Kind = Found::Kind;
    switch (found.kind) {
        case Kind::KilledOwnersFolder:
            return owner.emplace(parent, OtherProcess::End::Killed).folder;
        case Kind::RunningOwnersFolder:
            return owner.emplace(parent, OtherProcess::End::Stays).folder;
        case Kind::File:
            std::ofstream(parent / found.entry) << "GIF89a";
            return parent / found.entry;
        case Kind::Folder:
        case Kind::LinkToFolder:
            break;
    }
    const bool link = found.kind == Kind::LinkToFolder;
    const fs::path made = link ? parent.parent_path() / "pictures-Target" : parent / found.entry;
    fs::create_directories(made / "inner");
    std::ofstream(made / "tmp46.GIF") << "GIF89a";
    ::chmod(made.c_str(), found.mode);
    if (found.anotherUser) (void)!::chown(made.c_str(), 4242, 4242);
    if (link) fs::create_directory_symlink(made, parent / found.entry);
    return made;
}

// Folders the next one made under the same parent finds: only the user's own whose process is
// gone go, with all that is in them, and nothing their links point to; anything that may be
// another's or is no such folder stays as it is.
TEST_F(PrivateFolderTest, TheNextOneRemovesOnlyTheUsersOwnFoldersWhoseProcessIsGone) {
    using Kind = Found::Kind;
    const Found cases[] = {
        {"a folder whose process was killed", Kind::KilledOwnersFolder, true},
        {"a folder whose process runs", Kind::RunningOwnersFolder},
        {"a folder open to others", Kind::Folder, false, "pictures-Ab12Cd", 0755},
        {"a link to a folder whose process is gone", Kind::LinkToFolder},
        {"a file", Kind::File},
        {"another program's name", Kind::Folder, false, "sounds-Ab12Cd"},
        {"a longer name", Kind::Folder, false, "pictures-Ab12Cd3"},
        {"a name of other characters", Kind::Folder, false, "pictures-Ab.2Cd"},
    };
    std::ofstream(folder() / "outside.txt") << "kept";
    fs::create_directories(folder() / "outside");
    std::ofstream(folder() / "outside" / "kept.GIF") << "GIF89a";
    for (const Found& test : cases) {
        SCOPED_TRACE(test.name);
        const fs::path parent = folder() / "runtime";
        fs::create_directories(parent);
        std::optional<OtherProcess> owner;
        const fs::path found = Make(test, parent, owner);
        ASSERT_FALSE(found.empty());
        {
            const PrivateFolder next(parent, "pictures");
            ASSERT_TRUE(next.path().has_value());
            EXPECT_EQ(!fs::exists(fs::symlink_status(found)), test.removed);
        }
        EXPECT_TRUE(fs::exists(folder() / "outside.txt"));
        EXPECT_TRUE(fs::exists(folder() / "outside" / "kept.GIF"));
        owner.reset();
        fs::remove_all(parent);
        fs::remove_all(folder() / "pictures-Target");
    }
}

// Another user's folder of the pattern stays as it is, and nothing in it goes.
TEST_F(PrivateFolderTest, TheNextOneLeavesAnotherUsersFolder) {
    if (::geteuid() != 0) GTEST_SKIP() << "only the super-user makes a folder of another user";
    const fs::path parent = folder() / "runtime";
    fs::create_directories(parent);
    std::optional<OtherProcess> none;
    const fs::path found =
        Make({"another user's folder", Found::Kind::Folder, false, "pictures-Ab12Cd", 0700, true},
             parent, none);
    const PrivateFolder next(parent, "pictures");
    ASSERT_TRUE(next.path().has_value());
    EXPECT_TRUE(fs::exists(found / "tmp46.GIF"));
}

// Copies of the program starting side by side under one runtime folder each sweep away the
// folders left behind as they make their own. A folder just made, not yet locked, looks left
// behind to another's sweep, which may take it from under its maker; the maker makes another:
// every copy keeps a folder of its own, there for its life, and none is left at the end.
TEST_F(PrivateFolderTest, CopiesMakingTheirFoldersSideBySideEachKeepOne) {
    constexpr int kCopies = 6;
    constexpr int kRounds = 200;
    const fs::path parent = folder() / "runtime";
    fs::create_directories(parent);
    std::vector<pid_t> copies;
    for (int copy = 0; copy < kCopies; ++copy) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            for (int round = 0; round < kRounds; ++round) {
                const PrivateFolder made(parent, "pictures");
                if (!made.path()) ::_exit(1);
                const fs::path file = *made.path() / "tmp46.GIF";
                std::ofstream(file) << "GIF89a";
                std::error_code error;
                if (fs::file_size(file, error) != 6) ::_exit(2);
            }
            ::_exit(0);
        }
        ASSERT_GT(pid, 0);
        copies.push_back(pid);
    }
    int lost = 0, without = 0;
    for (const pid_t pid : copies) {
        int status = -1;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status)) << status;
        without += WEXITSTATUS(status) == 1 ? 1 : 0;
        lost += WEXITSTATUS(status) == 2 ? 1 : 0;
    }
    EXPECT_EQ(without, 0) << "copies were left without a folder";
    EXPECT_EQ(lost, 0) << "copies lost their folder while they used it";
    EXPECT_TRUE(fs::is_empty(parent));
}

}  // namespace
}  // namespace platform

// The single-instance lock refuses a second copy of the program, and only that: a lock file or
// folder another account made first, or a link put in their place, is told as what it is.
#include "platform/runtime/single_instance.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>

#include "support/scoped_environment.h"
#include "support/temp_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Any account but the tests' own; only the super-user makes files for it.
constexpr uid_t kAnotherAccount = 4242;

std::string LockName() {
    return "korvash-" + std::to_string(::getuid()) + ".lock";
}

class SingleInstanceFolder : public TempFolderTest {};

// Without a runtime folder the lock goes to a folder of the user's own in the temporary folder,
// where no other account can have made the lock file first: the file such an account made and
// holds locked at the temporary folder's top, where the lock once went, stops nothing.
TEST_F(SingleInstanceFolder, WithoutARuntimeFolderTheLockIsKeptInAFolderOfTheUsersOwn) {
    support::ScopedEnvironment environment;
    environment.set("XDG_RUNTIME_DIR", QByteArray());
    environment.set("TMPDIR", QByteArray::fromStdString(folder().string()));
    const fs::path planted = folder() / LockName();
    std::ofstream(planted) << "";
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(planted.c_str(), kAnotherAccount, kAnotherAccount), 0);
    }
    const int held = ::open(planted.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

    const fs::path own = SingleInstanceLock::defaultFolder();
    EXPECT_EQ(own, folder() / ("korvash-" + std::to_string(::getuid())));
    struct stat made {};
    ASSERT_EQ(::lstat(own.c_str(), &made), 0);
    EXPECT_TRUE(S_ISDIR(made.st_mode));
    EXPECT_EQ(made.st_mode & 07777, 0700u);
    EXPECT_EQ(made.st_uid, ::geteuid());
    const SingleInstanceLock first(own, "korvash");
    EXPECT_TRUE(first.acquired());
    const SingleInstanceLock second(SingleInstanceLock::defaultFolder(), "korvash");
    EXPECT_EQ(second.outcome(), SingleInstanceLock::Outcome::HeldByAnotherCopy);
    ::close(held);
}

// Neither a runtime folder nor a temporary one: the lock is refused with its reason, and no
// folder is made wherever the program happens to be started.
TEST_F(SingleInstanceFolder, WithoutARuntimeOrTemporaryFolderTheLockIsRefusedWithItsReason) {
    std::ofstream(folder() / "a file") << "";
    struct Case {
        const char* name;
        QByteArray runtime;
        fs::path temporary;
    };
    const Case cases[] = {
        {"no temporary folder", QByteArray(), folder() / "missing"},
        {"a file as the temporary folder", QByteArray(), folder() / "a file"},
        {"a relative runtime folder", "runtime", folder() / "missing"},
    };
    const fs::path started = folder() / "started here";
    fs::create_directories(started);
    const fs::path before = fs::current_path();
    fs::current_path(started);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        support::ScopedEnvironment environment;
        environment.set("XDG_RUNTIME_DIR", test.runtime);
        environment.set("TMPDIR", QByteArray::fromStdString(test.temporary.string()));
        const SingleInstanceLock lock(SingleInstanceLock::defaultFolder(), "korvash");
        EXPECT_EQ(lock.outcome(), SingleInstanceLock::Outcome::Unusable);
        EXPECT_NE(lock.problem().find("no temporary folder"), std::string::npos) << lock.problem();
        EXPECT_TRUE(fs::is_empty(started));
    }
    fs::current_path(before);
}

// What another account, or a mistake, left where the lock goes.
struct Planted {
    const char* name;
    bool needsSuperUser;  // to make files of another account
    // Plants it in the test's folder; returns the lock folder to use and the path at fault.
    std::function<std::pair<fs::path, fs::path>(const fs::path& folder)> plant;
};

void PrintTo(const Planted& planted, std::ostream* out) {
    *out << planted.name;
}

fs::path OwnFolder(const fs::path& path) {
    fs::create_directories(path);
    ::chmod(path.c_str(), 0700);
    return path;
}

const Planted kPlanted[] = {
    {"AnotherAccountsLockFile", true,
     [](const fs::path& folder) {
         const fs::path lock = OwnFolder(folder / "runtime");
         std::ofstream(lock / LockName()) << "";
         (void)!::chown((lock / LockName()).c_str(), kAnotherAccount, kAnotherAccount);
         return std::pair{lock, lock / LockName()};
     }},
    {"ALinkAsTheLockFile", false,
     [](const fs::path& folder) {
         const fs::path lock = OwnFolder(folder / "runtime");
         std::ofstream(folder / "elsewhere.lock") << "";
         fs::create_symlink(folder / "elsewhere.lock", lock / LockName());
         return std::pair{lock, lock / LockName()};
     }},
    {"AnotherAccountsFolder", true,
     [](const fs::path& folder) {
         const fs::path lock = OwnFolder(folder / "runtime");
         (void)!::chown(lock.c_str(), kAnotherAccount, kAnotherAccount);
         return std::pair{lock, lock};
     }},
    {"AFolderOthersMayWriteTo", false,
     [](const fs::path& folder) {
         const fs::path lock = OwnFolder(folder / "runtime");
         ::chmod(lock.c_str(), 01777);
         return std::pair{lock, lock};
     }},
    {"ALinkAsTheFolder", false,
     [](const fs::path& folder) {
         fs::create_directory_symlink(OwnFolder(folder / "own"), folder / "runtime");
         return std::pair{folder / "runtime", folder / "runtime"};
     }},
};

class SingleInstanceRefuses : public TempFolderTest,
                              public ::testing::WithParamInterface<Planted> {};

// The lock is not taken, and the refusal names what is at fault rather than a copy running.
TEST_P(SingleInstanceRefuses, WhatIsNotTheUsersOwn) {
    if (GetParam().needsSuperUser && ::geteuid() != 0) {
        GTEST_SKIP() << "only the super-user makes files of another account";
    }
    const auto [lockFolder, atFault] = GetParam().plant(folder());
    const SingleInstanceLock lock(lockFolder, "korvash");
    EXPECT_FALSE(lock.acquired());
    EXPECT_EQ(lock.outcome(), SingleInstanceLock::Outcome::Unusable);
    EXPECT_NE(lock.problem().find(atFault.string()), std::string::npos) << lock.problem();
}

INSTANTIATE_TEST_SUITE_P(Planted, SingleInstanceRefuses, ::testing::ValuesIn(kPlanted),
                         [](const ::testing::TestParamInfo<Planted>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace platform

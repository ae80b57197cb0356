#pragma once

#include <sys/stat.h>

#include <QProcessEnvironment>
#include <QString>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// The client's own program folder (its video switch file lands there) and runtime folder (its
// single-instance lock and the folder of its temporary pictures), under a test's temporary
// folder. The program
// is a hard link, not a symbolic one: it takes the folder of the file the system ran as its own.
// The leak checker's suppressions of the test programs (tests/test_environment.cpp).
extern "C" const char* __lsan_default_suppressions();

namespace app_test {

inline std::filesystem::path ProgramIn(const std::filesystem::path& folder) {
    return folder / "bin" / "korvash";
}

inline std::filesystem::path RuntimeFolderIn(const std::filesystem::path& folder) {
    return folder / "runtime";
}

// The client's program the tests run: the one built, or another build that
// KORVASH_TEST_CLIENT names (an older one, to see a test catch what it did).
inline std::filesystem::path ClientUnderTest() {
    const char* other = std::getenv("KORVASH_TEST_CLIENT");
    return other && *other ? std::filesystem::path(other) : std::filesystem::path(KORVASH_EXE);
}

// `program` is the client's program: the one under test, unless a test runs another.
inline void PrepareProgramFolder(const std::filesystem::path& folder,
                                 const std::filesystem::path& program = ClientUnderTest()) {
    std::filesystem::create_directories(folder / "bin");
    std::filesystem::create_directories(RuntimeFolderIn(folder));
    ::chmod(RuntimeFolderIn(folder).c_str(), 0700);
    std::error_code linkError;
    std::filesystem::create_hard_link(program, ProgramIn(folder), linkError);
    if (linkError) std::filesystem::copy_file(program, ProgramIn(folder));
}

// A script that the hall starts as its client: `command` runs the client's program, the hall's
// arguments being "$@". The client's program stays the one in its program folder.
inline std::filesystem::path ClientScriptIn(const std::filesystem::path& folder,
                                            const std::string& command) {
    const std::filesystem::path script = folder / "client.sh";
    std::ofstream(script) << "#!/bin/sh\n" << command << '\n';
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    return script;
}

// The leak checker's options for the sanitizer-built programs the tests start: the test
// programs' own suppressions (tests/test_environment.cpp: the process-lifetime caches of Qt, D-Bus
// and the X libraries), with `more` lines, written into `folder`.
inline QString LeakCheckerOptions(const std::filesystem::path& folder,
                                  const std::string& more = {}) {
    const auto suppressions = folder / "lsan.supp";
    std::ofstream(suppressions) << __lsan_default_suppressions() << more;
    return QStringLiteral("print_suppressions=0:suppressions=") +
           QString::fromStdString(suppressions.string());
}

// The environment the programs run in: the test's X server, the runtime folder above, and the
// leak checker's suppressions.
inline QProcessEnvironment ProgramEnvironment(const std::string& display,
                                              const std::filesystem::path& folder) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LSAN_OPTIONS"), LeakCheckerOptions(folder));
    env.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"),
               QString::fromStdString(RuntimeFolderIn(folder).string()));
    return env;
}

}  // namespace app_test

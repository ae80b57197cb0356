#pragma once

// Why a helper program a test started (the stand-in hall, the table server, xcompmgr, xclip) is
// not doing what the test waits for, in its own words: whether it started at all (with the
// system's reason), how it ended if it did, and everything it said on both of its outputs.
#include <QProcess>
#include <QString>
#include <string>

namespace app_test {

// `said` is what the test has already read of the program's output (the program runs with its
// channels merged); whatever is still unread is taken in too.
std::string ProgramProblem(QProcess& process, const QString& said = {});

}  // namespace app_test

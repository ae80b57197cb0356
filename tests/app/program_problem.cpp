/*
 * Builds the message a test prints when a helper program misbehaves: the system's reason if it
 * never started, otherwise whether it still runs, crashed or exited with which code, then what it
 * said.
 */
#include "program_problem.h"

#include <QFileInfo>

namespace app_test {

std::string ProgramProblem(QProcess& process, const QString& said) {
    const std::string name = QFileInfo(process.program()).fileName().toStdString();
    // A program that failed to start has no exit state or output, so only the system's reason is
    // given.
    if (process.error() == QProcess::FailedToStart) {
        return name + " did not start: " + process.errorString().toStdString();
    }
    QString words = said;
    if (process.isOpen()) words += QString::fromUtf8(process.readAll());
    std::string state;
    if (process.state() != QProcess::NotRunning) {
        state = name + " is running";
    } else if (process.exitStatus() == QProcess::CrashExit) {
        state = name + " crashed";
    } else {
        state = name + " exited with code " + std::to_string(process.exitCode());
    }
    // Output of only blanks or newlines counts as silence.
    if (words.trimmed().isEmpty()) return state + " and said nothing";
    return state + "; it said:\n" + words.toStdString();
}

}  // namespace app_test

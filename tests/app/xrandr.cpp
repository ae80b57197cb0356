/*
 * Runs the xrandr tool once on a test's X server and reports whether it was found, whether it
 * finished, and what it printed to standard output.
 */
#include "xrandr.h"

#include <QProcess>
#include <QStandardPaths>

#include "program_folder.h"

namespace app_test {

XrandrRun RunXrandr(const std::string& display, const std::filesystem::path& folder,
                    const QStringList& arguments) {
    XrandrRun result;
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xrandr"));
    // Without xrandr on the search path nothing runs and `installed` stays false, so a caller can
    // tell a missing tool from a failing one.
    if (program.isEmpty()) return result;
    result.installed = true;
    QProcess run;
    run.setProcessEnvironment(ProgramEnvironment(display, folder));
    run.start(program, arguments);
    // A run still going after ten seconds counts as failed, as do a crash and a nonzero exit code.
    result.succeeded = run.waitForFinished(10000) && run.exitStatus() == QProcess::NormalExit &&
                       run.exitCode() == 0;
    result.output = run.readAllStandardOutput().toStdString();
    if (!result.succeeded) result.problem = run.readAllStandardError().toStdString();
    return result;
}

}  // namespace app_test

#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <fstream>
#include <string>

// The stand-in hall program as the tests run it, and the captions by which a person finds its
// window and the client's table window.
namespace app_test {

inline const QString kTableCaption = QStringLiteral("Korvash");
inline const QString kHallCaption = QStringLiteral("Brenmoor山庄");

// Starts the stand-in hall, which starts the client itself: with its own fields but the given
// server port and a direct connection. Its output says whom it started.
inline void StartStandInHall(QProcess& hall, const std::filesystem::path& program,
                             const QProcessEnvironment& environment, int port) {
    hall.setProcessEnvironment(environment);
    hall.setProcessChannelMode(QProcess::MergedChannels);
    hall.start(
        QStringLiteral(KORVASH_HALL_EXE),
        {QStringLiteral("--client"), QString::fromStdString(program.string()),
         QStringLiteral("--start"), QStringLiteral("--field"), QStringLiteral("4=%1").arg(port),
         QStringLiteral("--field"), QStringLiteral("6=0")});
}

// The client's process id once the hall's output says it started it, else 0.
inline qint64 StartedClientPid(const QString& hallOutput) {
    static const QRegularExpression started(QStringLiteral("started .* \\(pid (\\d+)\\)"));
    const auto match = started.match(hallOutput);
    return match.hasMatch() ? match.captured(1).toLongLong() : 0;
}

// Whether a process that is not our child (the client the hall started) still runs: an ended
// one may linger as a zombie until the hall reaps it.
inline bool ProcessRuns(qint64 pid) {
    if (pid <= 0) return false;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;
    const auto close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

}  // namespace app_test

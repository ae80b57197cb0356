#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <fstream>
#include <string>

#include "hall_fields.h"

// The stand-in hall program as the tests run it, and the captions by which a person finds its
// window and the client's table window.
namespace app_test {

inline const QString kTableCaption = QStringLiteral("Korvash");
inline const QString kHallCaption = QStringLiteral("Brenmoor山庄");

// Starts the stand-in hall, which starts the client itself (unless told not to): with its own
// fields but the given server port and a direct connection. Its output says whom it started.
inline void StartStandInHall(QProcess& hall, const std::filesystem::path& program,
                             const QProcessEnvironment& environment, int port,
                             bool startClient = true) {
    hall.setProcessEnvironment(environment);
    hall.setProcessChannelMode(QProcess::MergedChannels);
    QStringList arguments = {QStringLiteral("--client"), QString::fromStdString(program.string()),
                             QStringLiteral("--field"),  QStringLiteral("4=%1").arg(port),
                             QStringLiteral("--field"),  QStringLiteral("6=0")};
    if (startClient) arguments << QStringLiteral("--start");
    hall.start(QStringLiteral(KORVASH_HALL_EXE), arguments);
}

// The one argument the stand-in hall above starts the client with: its fields, each followed by
// a '$'.
inline QString StandInHallCommandLine(int port) {
    QString line;
    for (int i = 0; i < hall::kFieldCount; ++i) {
        const int number = i + 1;
        line += number == 4   ? QString::number(port)
                : number == 6 ? QStringLiteral("0")
                              : QString::fromUtf8(hall::kFields[i].initial);
        line += QLatin1Char('$');
    }
    return line;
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

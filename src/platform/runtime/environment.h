#pragma once

#include <QDateTime>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTime>
#include <filesystem>
#include <functional>
#include <optional>

namespace platform {

// What the program learns of its surroundings at start. Tests build one by hand.
struct Environment {
    // The command line as the original toolkit's Command gives it: everything after the
    // program's name, arguments joined by one blank.
    QString commandLine;
    // The folder of the executable (App.Path), without a trailing separator.
    std::filesystem::path programFolder;
    // The primary monitor in pixels, and its corner on the X screen (windows' places count from
    // it).
    QSize screenSize{1024, 768};
    QPoint monitorCorner;
    // What the desktop leaves for windows on the primary monitor (its panels aside), in pixels
    // from the monitor's corner; unset, the whole monitor.
    std::optional<QRect> workArea;
    // The time of day; replaceable so tests can choose it.
    std::function<QTime()> timeOfDay = [] { return QTime::currentTime(); };
    // The local date and time; replaceable so tests can choose it.
    std::function<QDateTime()> localDateTime = [] { return QDateTime::currentDateTime(); };

    // The running program's environment; the screen is read from the primary monitor when a
    // GUI application exists.
    static Environment fromProcess(const QStringList& arguments);
    // Reads the primary monitor and its panels again (they change while the program runs); left
    // as it was where no GUI application exists.
    void readPrimaryMonitor();

    // The work area within the screen: the whole screen where none is known, or where the
    // desktop names one that lies outside it.
    QRect availableArea() const;
};

// Joins arguments the way the hall's single command line reaches the program.
QString joinCommandLine(const QStringList& argumentsAfterProgram);

}  // namespace platform

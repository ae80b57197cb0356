/*
 * Gathers the program's surroundings from the running process: the arguments after the program's
 * name, the executable's folder, and the primary monitor's size, corner and work area, which
 * availableArea clips to the screen.
 */
#include "platform/runtime/environment.h"

#include <system_error>

#include "platform/runtime/primary_monitor_area.h"

namespace platform {

QString joinCommandLine(const QStringList& argumentsAfterProgram) {
    return argumentsAfterProgram.join(u' ');
}

Environment Environment::fromProcess(const QStringList& arguments) {
    Environment env;
    env.commandLine = joinCommandLine(arguments.mid(1));
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    // Where /proc/self/exe cannot be read, the current folder stands in.
    env.programFolder = error ? std::filesystem::current_path() : exe.parent_path();
    env.readPrimaryMonitor();
    return env;
}

void Environment::readPrimaryMonitor() {
    if (const auto monitor = primaryMonitorArea()) {
        screenSize = monitor->place.size();
        monitorCorner = monitor->place.topLeft();
        // Shifted by the monitor's corner, so it counts from that corner.
        workArea = monitor->workArea.translated(-monitor->place.topLeft());
    }
}

QRect Environment::availableArea() const {
    const QRect screen({0, 0}, screenSize);
    const QRect within = workArea ? workArea->intersected(screen) : screen;
    // A work area wholly off the screen (x 2000 on a 1024-wide one) intersects to empty, so the
    // whole screen is used.
    return within.isEmpty() ? screen : within;
}

}  // namespace platform

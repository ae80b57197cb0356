#include "hall_run.h"

#include <signal.h>
#include <sys/types.h>

#include <QDeadlineTimer>
#include <thread>

#include "program_problem.h"
#include "stand_in_hall.h"

namespace app_test {

bool HallRun::start(const std::filesystem::path& program, const QProcessEnvironment& environment,
                    int port, std::chrono::milliseconds limit) {
    // Cleared first so a restart cannot pick up the previous run's client pid from old output.
    output.clear();
    clientPid = 0;
    StartStandInHall(process, program, environment, port);
    if (!process.waitForStarted(5000)) return false;
    return waitUntil(
        [&] {
            clientPid = StartedClientPid(output);
            return clientPid > 0;
        },
        limit);
}

void HallRun::readOutput() {
    if (process.state() != QProcess::Running) return;
    // A zero timeout never blocks; it only takes in bytes already waiting.
    process.waitForReadyRead(0);
    output += QString::fromUtf8(process.readAll());
}

bool HallRun::waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const QDeadlineTimer deadline(limit);
    for (;;) {
        readOutput();
        // done is checked before the deadline, so it gets one last check even after the limit has
        // passed.
        if (done()) return true;
        if (deadline.hasExpired()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

void HallRun::stop() {
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(5000);
    }
    // The client is not this object's QProcess, so it is killed by its pid.
    if (clientPid > 0) ::kill(pid_t(clientPid), SIGKILL);
    clientPid = 0;
}

std::string HallRun::problem() {
    readOutput();
    return ProgramProblem(process, output);
}

bool HallRun::clientRuns() const {
    return ProcessRuns(clientPid);
}

}  // namespace app_test

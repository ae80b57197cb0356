#pragma once

// The local table as a person starts it: the table server's program with its three robots on a
// free loopback port, and the stand-in hall, which starts the client against it. The server's
// log tells what the table waits for; the hall's output carries the client's own (a sanitizer's
// report among it).
#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "hall_run.h"
#include "x_screen.h"

namespace app_test {

// The server program's log, line by line as it comes.
class ServerLog {
  public:
    explicit ServerLog(QProcess& process) : process_(process) {}

    const std::vector<std::string>& lines();
    bool has(const std::string& part);
    int count(const std::string& part);
    std::string text();
    // Forgets what was read: the log of a server started anew.
    void clear();

  private:
    QProcess& process_;
    QByteArray pending_;
    std::vector<std::string> lines_;
};

class LocalTable {
  public:
    // A sanitizer build of the client on a loaded machine is slow: every wait is generous.
    static constexpr auto kStepLimit = std::chrono::seconds(60);

    LocalTable() = default;
    ~LocalTable() { stop(); }
    LocalTable(const LocalTable&) = delete;
    LocalTable& operator=(const LocalTable&) = delete;

    // Ends the hall, the server and the client, whatever state they are in.
    void stop();
    // The same beside a client the test started itself (to see how it ends), which goes first;
    // after a failure, prints what the table and the client said.
    void stopWithOwnClient(QProcess& client, bool failed);

    struct ServerOptions {
        int seed = 25;
        std::optional<int> turnSeconds;    // the server's own default when unset
        std::optional<int> phrasePercent;  // how often a robot speaks; the server's own when unset
    };
    // The server (anew, with a fresh log) on a free loopback port below 32768; false (with the
    // log in `problem`) when it could not listen.
    bool startServer(const ServerOptions& options, std::string& problem);
    // The stand-in hall with `program` as its client; false when it did not start the client
    // (hall.problem() says why).
    bool startClient(const std::filesystem::path& program, const QProcessEnvironment& environment);

    // Takes in what the server and the hall have said since the last look.
    void readOutput() {
        log.lines();
        hall.readOutput();
    }
    // The server's log and the hall's output, for the reader of a failure.
    std::string outputs() {
        return "server log:\n" + log.text() + "\nhall output:\n" + hall.output.toStdString() + '\n';
    }
    // Polls `done` (the server's and the hall's output drained meanwhile) for up to `limit`.
    bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = kStepLimit);

    bool serverRuns() const { return server.state() == QProcess::Running; }
    // Whether the client's process is still there (a crash or a program end took it away).
    bool clientRuns() const { return hall.clientRuns(); }

    QProcess server;
    ServerLog log{server};
    int port = 0;
    HallRun hall;
};

// The server with its robots started, and the client the hall starts against it seated at the
// table, its window shown on `screen`; the test fails where a step did not come.
void SitAtLocalTable(LocalTable& local, const XScreen& screen, int turnSeconds,
                     const std::filesystem::path& program, const QProcessEnvironment& environment);

}  // namespace app_test

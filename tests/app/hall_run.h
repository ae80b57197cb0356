#pragma once

// The stand-in hall program as a test runs it: started with the client's program, which it
// starts in turn, and what it has said so far (the client's own output among it).
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace app_test {

class HallRun {
  public:
    HallRun() = default;
    ~HallRun() { stop(); }
    HallRun(const HallRun&) = delete;
    HallRun& operator=(const HallRun&) = delete;

    // Starts the hall with `program` as its client against the game server on `port`, and
    // waits up to `limit` until it says it started the client.
    bool start(const std::filesystem::path& program, const QProcessEnvironment& environment,
               int port, std::chrono::milliseconds limit);
    // Takes in what the hall has said since the last look.
    void readOutput();
    // Polls `done`, the hall's output taken in meanwhile, for up to `limit`.
    bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);
    // Ends the hall and the client it started.
    void stop();
    bool clientRuns() const;
    // Why the hall did not start the client, in the hall's own words.
    std::string problem();

    QProcess process;
    QString output;
    qint64 clientPid = 0;
};

}  // namespace app_test

/*
 * Runs the table server as a child process and turns its merged stdout and stderr into a line log
 * that tests search by substring. startServer derives a port from the process id and tries again
 * only while the log reports the port in use. waitUntil polls through the hall and drains the
 * server log on each poll, so conditions on the log see lines that arrived meanwhile.
 * SitAtLocalTable chains server start, client start, login and the table window as assertions,
 * stopping at the first that fails.
 */
#include "local_table.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QStringList>
#include <algorithm>
#include <iostream>

#include "program_problem.h"
#include "stand_in_hall.h"

namespace app_test {

// Reads whatever is ready without blocking and moves out each complete line; a trailing partial
// line waits in pending_ for its newline. Once the process is closed, only the lines already held
// are returned.
const std::vector<std::string>& ServerLog::lines() {
    if (!process_.isOpen()) return lines_;
    process_.waitForReadyRead(0);
    pending_ += process_.readAll();
    for (qsizetype end; (end = pending_.indexOf('\n')) >= 0;) {
        lines_.push_back(pending_.left(end).toStdString());
        pending_.remove(0, end + 1);
    }
    return lines_;
}

bool ServerLog::has(const std::string& part) {
    return count(part) > 0;
}

// Drains new output first, then counts lines containing part anywhere, so "seated " matches any
// line with that substring.
int ServerLog::count(const std::string& part) {
    const auto& all = lines();
    return int(std::count_if(all.begin(), all.end(), [&](const std::string& line) {
        return line.find(part) != std::string::npos;
    }));
}

void ServerLog::clear() {
    pending_.clear();
    lines_.clear();
}

std::string ServerLog::text() {
    std::string all;
    for (const auto& line : lines()) all += line + "\n";
    return all;
}

// The hall goes first; the server is then killed and given up to 5 s to end.
void LocalTable::stop() {
    hall.stop();
    if (server.state() != QProcess::NotRunning) {
        server.kill();
        server.waitForFinished(5000);
    }
}

// The client is killed and reaped before stop(); its output is printed only when the test failed.
void LocalTable::stopWithOwnClient(QProcess& client, bool failed) {
    if (client.state() != QProcess::NotRunning) {
        client.kill();
        client.waitForFinished(5000);
    }
    stop();
    if (failed)
        std::cerr << outputs() << "client output:\n" << client.readAll().toStdString() << '\n';
}

bool LocalTable::startServer(const ServerOptions& options, std::string& problem) {
    server.setProcessChannelMode(QProcess::MergedChannels);
    log.clear();
    for (int attempt = 0; attempt < 20; ++attempt) {
        // Ports stay in 20000..31999. With pid 1000, attempt 0 gives 20000 + 7000 = 27000 and
        // attempt 1 gives 27131.
        port = 20000 + int((::getpid() * 7 + attempt * 131) % 12000);
        QStringList arguments = {QStringLiteral("--port"), QString::number(port),
                                 QStringLiteral("--seed"), QString::number(options.seed)};
        if (options.turnSeconds) {
            arguments << QStringLiteral("--turn-seconds") << QString::number(*options.turnSeconds);
        }
        if (options.phrasePercent) {
            arguments << QStringLiteral("--phrase-percent")
                      << QString::number(*options.phrasePercent);
        }
        server.start(QStringLiteral(KORVASH_SERVER_EXE), arguments);
        if (!server.waitForStarted(5000)) {
            problem = ProgramProblem(server);
            return false;
        }
        // Stops waiting once the server listens or exits; the second has() tells the two apart.
        if (waitUntil([&] { return log.has("listening on") || !serverRuns(); }) &&
            log.has("listening on")) {
            return true;
        }
        server.waitForFinished(5000);
        // Another program may have taken the port meanwhile: the next one is tried. Any other
        // end is the server's to explain.
        if (!log.has("in use")) break;
    }
    problem = "the table server did not listen: " +
              ProgramProblem(server, QString::fromStdString(log.text()));
    return false;
}

bool LocalTable::startClient(const std::filesystem::path& program,
                             const QProcessEnvironment& environment) {
    return hall.start(program, environment, port, kStepLimit);
}

bool LocalTable::waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    return hall.waitUntil(
        [&] {
            log.lines();
            return done();
        },
        limit);
}

void SitAtLocalTable(LocalTable& local, const XScreen& screen, int turnSeconds,
                     const std::filesystem::path& program, const QProcessEnvironment& environment) {
    std::string problem;
    // A failed ASSERT returns from this function only, so callers must check for fatal failures
    // themselves.
    ASSERT_TRUE(local.startServer({.turnSeconds = turnSeconds}, problem)) << problem;
    ASSERT_TRUE(local.startClient(program, environment))
        << "the stand-in hall did not start the client: " << local.hall.problem();
    ASSERT_TRUE(local.waitUntil([&] { return local.log.has("seated "); }))
        << "the client did not log in";
    ASSERT_TRUE(local.waitUntil([&] { return screen.findWindow(kTableCaption) != 0; }))
        << "no table window";
}

}  // namespace app_test

// korvash-server: the local table server with three robot players, for trying the client.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "server/socket_server.h"
#include "server/table.h"

namespace {

// Global so the Stop signal handler can reach the server; it is set only once listening has
// succeeded.
tableserver::SocketServer* g_server = nullptr;

// Does nothing before g_server is set.
void Stop(int) {
    if (g_server) g_server->stop();
}

void Log(const std::string& line) {
    const std::time_t t = std::time(nullptr);
    char stamp[16];
    // Sixteen bytes hold "HH:MM:SS" and its terminating NUL.
    std::strftime(stamp, sizeof stamp, "%H:%M:%S", std::localtime(&t));
    std::fprintf(stderr, "korvash-server %s %s\n", stamp, line.c_str());
}

std::string ListenFailure(std::uint16_t port, int error) {
    const std::string number = std::to_string(port);
    // An address already in use gets a hint about --port; every other error falls through to the
    // strerror text.
    if (error == EADDRINUSE) {
        return "port " + number +
               " on 127.0.0.1 is already in use (another korvash-server?); "
               "choose another with --port N";
    }
    return "cannot listen on 127.0.0.1:" + number + ": " + std::strerror(error);
}

int Usage() {
    std::fprintf(stderr,
                 "usage: korvash-server [--port N] [--seed N] [--turn-seconds N]\n"
                 "                      [--phrase-percent N] [--drop-at-frame N] [--drop-chance P]\n"
                 "  --port           loopback port below 32768 (default 7788)\n"
                 "  --seed           makes the table repeatable (default: the time)\n"
                 "  --turn-seconds   every player's turn clock (default 20)\n"
                 "  --phrase-percent chance that a robot says a quick phrase after its play (8)\n"
                 "  --drop-at-frame  drop the connection before the n-th frame sent\n"
                 "  --drop-chance    drop the connection before any frame with this chance\n");
    // Exit status 2 marks bad arguments, apart from the 1 returned when listening fails.
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    tableserver::TableOptions table;
    table.seed = std::uint32_t(std::time(nullptr));
    tableserver::ServerOptions server;
    server.port = 7788;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // Options come in pairs, so --help or a last option with no value goes straight to usage.
        if (option == "--help" || i + 1 >= argc) return Usage();
        char* end = nullptr;
        const char* value = argv[++i];
        // Every value is read as a double and must use the whole argument and be non-negative;
        // each option then checks its own range, so "--port 40000" prints usage, and
        // "--turn-seconds 2.9" truncates to 2.
        const double number = std::strtod(value, &end);
        if (end == value || *end != '\0' || number < 0) return Usage();
        if (option == "--port" && number > 0 && number < 32768) {
            server.port = std::uint16_t(number);
        } else if (option == "--seed") {
            table.seed = std::uint32_t(number);
        } else if (option == "--turn-seconds" && number >= 2 && number <= 255) {
            table.turnSeconds = std::uint8_t(number);
        } else if (option == "--phrase-percent" && number <= 100) {
            table.phrasePercent = int(number);
        } else if (option == "--drop-at-frame" && number >= 1) {
            server.drops.atFrame = std::uint64_t(number);
        } else if (option == "--drop-chance" && number <= 1) {
            server.drops.chance = number;
        } else {
            return Usage();
        }
    }
    // The drop seed follows the table seed, so one --seed repeats both the table and the drops.
    server.drops.seed = table.seed;
    tableserver::Table state(table, Log);
    tableserver::SocketServer socket(state, server, Log);
    if (!socket.listening()) {
        Log(ListenFailure(server.port, socket.listenError()));
        return 1;
    }
    g_server = &socket;
    std::signal(SIGINT, Stop);
    std::signal(SIGTERM, Stop);
    // Ignoring SIGPIPE makes a write to a closed connection fail with an error instead of ending
    // the process.
    std::signal(SIGPIPE, SIG_IGN);
    Log("listening on 127.0.0.1:" + std::to_string(socket.port()) + ", seed " +
        std::to_string(table.seed));
    // run returns once Stop has been called from SIGINT or SIGTERM, and the server then exits with
    // 0.
    socket.run();
    return 0;
}

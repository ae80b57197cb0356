#pragma once

#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace forms_x11_test {

// When a stand-in for sway answers one message.
enum class Given {
    Now,
    // Only once the next message came: later than any limit the program counts in virtual time.
    AfterTheNextMessage,
    Never,
    // It closes the connection instead, unanswered.
    ByClosingTheConnection,
};

// What a stand-in for sway sends back to one message: the header's magic, type and length as
// given, then the payload.
struct Answer {
    const char* name;
    Given given = Given::Now;
    std::string magic = "i3-ipc";
    std::uint32_t type = 0;
    std::optional<std::uint32_t> statedLength;  // the payload's own without
    std::string payload;
    bool succeeded = false;
};

inline void PrintTo(const Answer& answer, std::ostream* out) {
    *out << answer.name;
}

inline const Answer kSucceeded{
    .name = "Succeeded", .payload = R"([ { "success": true } ])", .succeeded = true};
inline const Answer kFailed{.name = "Failed",
                            .payload = R"([ { "success": false, "error": "Unknown command" } ])"};

// The command as sway reads it: the magic, the command's length and type 0 (run a command) in
// the host's byte order, then the command.
inline std::string CommandMessage(const std::string& command) {
    std::string message = "i3-ipc";
    const std::uint32_t fields[] = {std::uint32_t(command.size()), 0};
    message.append(reinterpret_cast<const char*>(fields), sizeof(fields));
    return message + command;
}

// A socket's path is short (108 bytes): the test's folder may lie too deep for one.
class ShortFolder {
  public:
    ShortFolder() {
        std::string name = (std::filesystem::temp_directory_path() / "sway-XXXXXX").string();
        if (::mkdtemp(name.data())) path_ = name;
    }
    ~ShortFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    ShortFolder(const ShortFolder&) = delete;
    ShortFolder& operator=(const ShortFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// A compositor at a socket, on a thread of its own, which takes one connection after another
// and answers the messages that come, in turn, with the next of the answers it was given (none
// once they run out). It keeps each connection open until the program closes it, as a stuck
// compositor would, or until an answer closes it.
class StandInCompositor {
  public:
    explicit StandInCompositor(const std::string& path) {
        listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (path.size() >= sizeof(sockaddr_un::sun_path)) return;
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
        bound_ =
            ::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
            ::listen(listener_, 4) == 0;
    }
    ~StandInCompositor() {
        // Wakes the thread still waiting for a connection that never came, or for the program
        // to close one it left open.
        ::shutdown(listener_, SHUT_RDWR);
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
            if (open_ >= 0) ::shutdown(open_, SHUT_RDWR);
        }
        if (peer_.joinable()) peer_.join();
        ::close(listener_);
    }
    StandInCompositor(const StandInCompositor&) = delete;
    StandInCompositor& operator=(const StandInCompositor&) = delete;

    bool bound() const { return bound_; }

    void answerInTurn(std::vector<Answer> answers) {
        peer_ = std::thread([this, answers = std::move(answers)] {
            auto next = answers.begin();
            for (;;) {
                const int connection = ::accept(listener_, nullptr, nullptr);
                if (connection < 0) return;
                {
                    const std::lock_guard lock(mutex_);
                    open_ = connection;
                    ++connections_;
                    if (stopping_) ::shutdown(connection, SHUT_RDWR);
                }
                next = serve(connection, next, answers.end());
                const std::lock_guard lock(mutex_);
                ::close(std::exchange(open_, -1));
            }
        });
    }

    // The messages taken so far, each whole as it came.
    std::vector<std::string> received() const {
        const std::lock_guard lock(mutex_);
        return received_;
    }
    // Whether the last message taken was answered as its answer says, so that all the stand-in
    // had to send lies at the program's end of the socket.
    bool answered(std::size_t messages) const {
        const std::lock_guard lock(mutex_);
        return answered_ >= messages;
    }
    // Whether the stand-in has begun to send its answer to that many messages: the program may
    // have read an answer that answered() does not count yet.
    bool beganAnswering(std::size_t messages) const {
        const std::lock_guard lock(mutex_);
        return answersBegun_ >= messages;
    }
    // The connections the program opened so far.
    std::size_t connections() const {
        const std::lock_guard lock(mutex_);
        return connections_;
    }

  private:
    using Answers = std::vector<Answer>::const_iterator;

    // Answers the connection's messages until it ends; returns the first answer not given.
    Answers serve(int connection, Answers next, Answers end) {
        std::optional<std::string> held;
        for (;;) {
            const std::optional<std::string> message = readMessage(connection);
            if (!message) return next;
            {
                const std::lock_guard lock(mutex_);
                received_.push_back(*message);
            }
            if (held) send(connection, *std::exchange(held, std::nullopt));
            if (next != end) {
                const Answer& answer = *next++;
                if (answer.given == Given::Now) send(connection, reply(answer));
                if (answer.given == Given::AfterTheNextMessage) held = reply(answer);
                if (answer.given == Given::ByClosingTheConnection) {
                    ::shutdown(connection, SHUT_RDWR);
                    const std::lock_guard lock(mutex_);
                    ++answered_;
                    return next;
                }
            }
            const std::lock_guard lock(mutex_);
            ++answered_;
        }
    }

    void send(int connection, const std::string& reply) {
        {
            const std::lock_guard lock(mutex_);
            ++answersBegun_;
        }
        sendAll(connection, reply);
    }

    static std::string reply(const Answer& answer) {
        std::string reply = answer.magic;
        const std::uint32_t fields[] = {
            answer.statedLength.value_or(std::uint32_t(answer.payload.size())), answer.type};
        reply.append(reinterpret_cast<const char*>(fields), sizeof(fields));
        return reply + answer.payload;
    }

    // A whole message: i3's header and the payload it states; none once the connection ends.
    static std::optional<std::string> readMessage(int fd) {
        std::array<char, 14> header{};
        if (!readAll(fd, header.data(), header.size())) return std::nullopt;
        std::uint32_t length = 0;
        std::memcpy(&length, header.data() + 6, sizeof(length));
        std::string payload(length, '\0');
        if (!readAll(fd, payload.data(), length)) return std::nullopt;
        return std::string(header.data(), header.size()) + payload;
    }

    static bool readAll(int fd, char* into, std::size_t size) {
        std::size_t got = 0;
        while (got < size) {
            const ssize_t done = ::recv(fd, into + got, size - got, 0);
            if (done <= 0) return false;
            got += std::size_t(done);
        }
        return true;
    }

    static void sendAll(int fd, const std::string& bytes) {
        [[maybe_unused]] auto sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }

    int listener_ = -1;
    bool bound_ = false;
    std::thread peer_;
    mutable std::mutex mutex_;
    std::vector<std::string> received_;
    std::size_t answered_ = 0;
    std::size_t answersBegun_ = 0;
    std::size_t connections_ = 0;
    int open_ = -1;
    bool stopping_ = false;
};

}  // namespace forms_x11_test

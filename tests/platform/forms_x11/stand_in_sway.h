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

// What a stand-in for sway sends back to one message: the header's magic, type and length as
// given, then the payload; nothing at all where `answers` is false.
struct Answer {
    const char* name;
    bool answers = true;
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
// and answers each one's message in turn with the next of the answers it was given; it keeps
// each connection open until the program closes it, as a stuck compositor would.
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
            for (const Answer& answer : answers) {
                const int connection = ::accept(listener_, nullptr, nullptr);
                if (connection < 0) return;
                {
                    const std::lock_guard lock(mutex_);
                    open_ = connection;
                    if (stopping_) ::shutdown(connection, SHUT_RDWR);
                }
                serve(connection, answer);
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

  private:
    void serve(int connection, const Answer& answer) {
        std::array<char, 14> header{};
        std::string message;
        if (readAll(connection, header.data(), header.size())) {
            std::uint32_t length = 0;
            std::memcpy(&length, header.data() + 6, sizeof(length));
            std::string payload(length, '\0');
            readAll(connection, payload.data(), length);
            message = std::string(header.data(), header.size()) + payload;
        }
        {
            const std::lock_guard lock(mutex_);
            received_.push_back(message);
        }
        if (answer.answers) {
            std::string reply = answer.magic;
            const std::uint32_t fields[] = {
                answer.statedLength.value_or(std::uint32_t(answer.payload.size())), answer.type};
            reply.append(reinterpret_cast<const char*>(fields), sizeof(fields));
            reply += answer.payload;
            [[maybe_unused]] auto sent =
                ::send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
        }
        {
            const std::lock_guard lock(mutex_);
            ++answered_;
        }
        char rest;
        while (::recv(connection, &rest, 1, 0) > 0) {
        }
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

    int listener_ = -1;
    bool bound_ = false;
    std::thread peer_;
    mutable std::mutex mutex_;
    std::vector<std::string> received_;
    std::size_t answered_ = 0;
    int open_ = -1;
    bool stopping_ = false;
};

}  // namespace forms_x11_test

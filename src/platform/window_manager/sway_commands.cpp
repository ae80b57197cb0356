#include "platform/window_manager/sway_commands.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtGlobal>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace window_manager {

namespace {

// i3's protocol: the magic, then the payload's length and the message's type, in the host's
// byte order, then the payload.
constexpr std::array<char, 6> kMagic{'i', '3', '-', 'i', 'p', 'c'};
constexpr std::size_t kHeaderSize = kMagic.size() + 2 * sizeof(std::uint32_t);
constexpr std::uint32_t kRunCommand = 0;
// An answer to a command is a short list of results; one far longer is no answer of sway's.
constexpr std::uint32_t kLongestAnswer = 64 * 1024;

// Never blocking: a compositor whose queue of connections is full, or that reads nothing, is
// given up on rather than waited for.
class Socket {
  public:
    Socket() : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)) {}
    ~Socket() {
        if (fd_ >= 0) ::close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

  private:
    int fd_;
};

using Clock = std::chrono::steady_clock;

bool sendAll(int fd, const std::vector<char>& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t done = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        sent += std::size_t(done);
    }
    return true;
}

// Reads exactly `size` bytes into `into`, unless the deadline passes or the socket ends first.
bool receiveAll(int fd, char* into, std::size_t size, Clock::time_point deadline) {
    std::size_t received = 0;
    while (received < size) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        pollfd readable{fd, POLLIN, 0};
        const int ready = ::poll(&readable, 1, int(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        const ssize_t done = ::recv(fd, into + received, size - received, 0);
        if (done < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (done <= 0) return false;
        received += std::size_t(done);
    }
    return true;
}

// sway's rule for the role our windows carry while they come up without the keys.
constexpr const char* kNoFocusOnArrival =
    "no_focus [window_role=\"^korvash-arrives-without-keys$\"]";
static_assert(std::string_view(kNoFocusOnArrival).find(kArrivesWithoutKeysRole) !=
              std::string_view::npos);

// sway answers a command with one result per command it held: all of them succeeded.
bool allSucceeded(const QByteArray& answer) {
    const QJsonDocument document = QJsonDocument::fromJson(answer);
    if (!document.isArray() || document.array().isEmpty()) return false;
    for (const auto result : document.array()) {
        if (!result.toObject().value(QStringLiteral("success")).toBool()) return false;
    }
    return true;
}

}  // namespace

bool runSwayCommand(const std::string& socketPath, const std::string& command,
                    std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (socketPath.empty() || socketPath.size() >= sizeof(address.sun_path)) return false;
    std::memcpy(address.sun_path, socketPath.data(), socketPath.size());
    const Socket socket;
    if (socket.fd() < 0 ||
        ::connect(socket.fd(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        return false;
    }
    std::vector<char> message(kMagic.begin(), kMagic.end());
    const std::uint32_t header[] = {std::uint32_t(command.size()), kRunCommand};
    const auto* headerBytes = reinterpret_cast<const char*>(header);
    message.insert(message.end(), headerBytes, headerBytes + sizeof(header));
    message.insert(message.end(), command.begin(), command.end());
    if (!sendAll(socket.fd(), message)) return false;

    std::array<char, kHeaderSize> answerHeader{};
    if (!receiveAll(socket.fd(), answerHeader.data(), answerHeader.size(), deadline)) return false;
    std::uint32_t length = 0;
    std::uint32_t type = 0;
    std::memcpy(&length, answerHeader.data() + kMagic.size(), sizeof(length));
    std::memcpy(&type, answerHeader.data() + kMagic.size() + sizeof(length), sizeof(type));
    if (!std::equal(kMagic.begin(), kMagic.end(), answerHeader.begin()) || type != kRunCommand ||
        length > kLongestAnswer) {
        return false;
    }
    QByteArray answer(qsizetype(length), '\0');
    if (!receiveAll(socket.fd(), answer.data(), length, deadline)) return false;
    return allSucceeded(answer);
}

void keepSwayFromFocusingArrivals() {
    static bool told = false;
    if (std::exchange(told, true)) return;
    const QByteArray socketPath = qgetenv("SWAYSOCK");
    if (socketPath.isEmpty()) return;
    // A compositor that does not answer holds the program up this long, once.
    constexpr std::chrono::milliseconds kAnswerLimit(500);
    runSwayCommand(socketPath.toStdString(), kNoFocusOnArrival, kAnswerLimit);
}

}  // namespace window_manager

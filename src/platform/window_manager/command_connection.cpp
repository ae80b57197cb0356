#include "platform/window_manager/command_connection.h"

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
#include <cstring>
#include <utility>

namespace window_manager {

namespace {

// i3's protocol: the magic, then the payload's length and the message's type, in the host's
// byte order, then the payload.
constexpr std::array<char, 6> kMagic{'i', '3', '-', 'i', 'p', 'c'};
constexpr std::size_t kHeaderSize = kMagic.size() + 2 * sizeof(std::uint32_t);
constexpr std::uint32_t kRunCommand = 0;
// An answer to a command is a short list of results; one far longer is no answer of the
// manager's.
constexpr std::uint32_t kLongestAnswer = 64 * 1024;

void appendCommand(std::vector<char>& message, const std::string& command) {
    message.insert(message.end(), kMagic.begin(), kMagic.end());
    const std::uint32_t header[] = {std::uint32_t(command.size()), kRunCommand};
    const auto* headerBytes = reinterpret_cast<const char*>(header);
    message.insert(message.end(), headerBytes, headerBytes + sizeof(header));
    message.insert(message.end(), command.begin(), command.end());
}

// The payload's length an answer's header states; none where the header is no answer to a
// command.
std::optional<std::uint32_t> answerLength(const std::vector<char>& header) {
    std::uint32_t length = 0;
    std::uint32_t type = 0;
    std::memcpy(&length, header.data() + kMagic.size(), sizeof(length));
    std::memcpy(&type, header.data() + kMagic.size() + sizeof(length), sizeof(type));
    if (!std::equal(kMagic.begin(), kMagic.end(), header.begin()) || type != kRunCommand ||
        length > kLongestAnswer) {
        return std::nullopt;
    }
    return length;
}

// The manager answers a command with one result per command it held: all of them succeeded.
bool allSucceeded(const QByteArray& answer) {
    const QJsonDocument document = QJsonDocument::fromJson(answer);
    if (!document.isArray() || document.array().isEmpty()) return false;
    for (const auto result : document.array()) {
        if (!result.toObject().value(QStringLiteral("success")).toBool()) return false;
    }
    return true;
}

}  // namespace

// One command's wait for its answer. The connection keeps it until the answer is read (after
// its limit too, so the answer is not taken for a later command's); the command's holder only
// looks at it.
struct CommandConnection::Waiting {
    explicit Waiting(std::function<void(bool)> answered) : answered(std::move(answered)) {}

    // The verdict: heard once, unless the command was dropped.
    void hear(bool succeeded) {
        limit.reset();
        if (const auto handler = std::exchange(answered, nullptr)) handler(succeeded);
    }

    std::function<void(bool)> answered;
    std::unique_ptr<platform::Timer> limit;
};

CommandConnection::CommandConnection(platform::Scheduler& scheduler, std::string socketPath)
    : scheduler_(scheduler), socketPath_(std::move(socketPath)) {}

CommandConnection::~CommandConnection() {
    close();
}

PendingCommand CommandConnection::tell(const std::string& command, std::chrono::milliseconds limit,
                                       std::function<void(bool succeeded)> answered) {
    auto waiting = std::make_shared<Waiting>(std::move(answered));
    waiting->limit = std::make_unique<platform::Timer>(scheduler_);
    waiting->limit->onTimer = [entry = waiting.get()] { entry->hear(false); };
    waiting->limit->setInterval(
        int(std::clamp<std::int64_t>(limit.count(), 1, platform::Timer::kMaxInterval)));
    waiting_.push_back(waiting);
    PendingCommand pending(waiting);
    if (fd_ < 0 && !open()) {
        fail();
        return pending;
    }
    appendCommand(outgoing_, command);
    if (!send()) {
        fail();
        return pending;
    }
    watch_->setInterest(true, sent_ < outgoing_.size());
    return pending;
}

// The socket never blocks: a manager whose queue of connections is full fails the connect at
// once, and one that reads or answers nothing is given up on as each command's limit passes.
bool CommandConnection::open() {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (socketPath_.empty() || socketPath_.size() >= sizeof(address.sun_path)) return false;
    std::memcpy(address.sun_path, socketPath_.data(), socketPath_.size());
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0 ||
        ::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        return false;
    }
    // Watched for reading while idle too: the manager's closing is then seen as it happens.
    watch_.emplace(scheduler_, fd_,
                   [this](bool readable, bool writable) { ready(readable, writable); });
    return true;
}

void CommandConnection::ready(bool readable, bool writable) {
    // The answers that came are read before a failed send fails the rest: a manager may
    // answer and close.
    if (readable && !receive()) return;
    if (writable && !send()) return fail();
    watch_->setInterest(true, sent_ < outgoing_.size());
}

bool CommandConnection::send() {
    while (sent_ < outgoing_.size()) {
        const ssize_t done =
            ::send(fd_, outgoing_.data() + sent_, outgoing_.size() - sent_, MSG_NOSIGNAL);
        if (done < 0 && errno == EINTR) continue;
        if (done < 0 && errno == EAGAIN) return true;
        if (done <= 0) return false;
        sent_ += std::size_t(done);
    }
    outgoing_.clear();
    sent_ = 0;
    return true;
}

bool CommandConnection::receive() {
    for (;;) {
        const std::size_t whole = kHeaderSize + payloadLength_.value_or(0);
        if (incoming_.size() == whole) {
            if (payloadLength_) {
                answerRead();
                continue;
            }
            payloadLength_ = answerLength(incoming_);
            if (!payloadLength_ || waiting_.empty()) {
                // Garbage, or an answer to no command: nothing more read here is trusted.
                fail();
                return false;
            }
            continue;
        }
        const std::size_t had = incoming_.size();
        incoming_.resize(whole);
        const ssize_t done = ::recv(fd_, incoming_.data() + had, whole - had, 0);
        incoming_.resize(had + std::size_t(std::max<ssize_t>(done, 0)));
        if (done < 0 && errno == EINTR) continue;
        if (done < 0 && errno == EAGAIN) return true;
        if (done <= 0) {
            fail();
            return false;
        }
    }
}

void CommandConnection::answerRead() {
    const bool succeeded =
        allSucceeded(QByteArray(incoming_.data() + kHeaderSize, qsizetype(*payloadLength_)));
    incoming_.clear();
    payloadLength_.reset();
    std::shared_ptr<Waiting> first = std::move(waiting_.front());
    waiting_.pop_front();
    hearLater(std::move(first), succeeded);
}

void CommandConnection::fail() {
    close();
    for (auto& waiting : std::exchange(waiting_, {})) hearLater(std::move(waiting), false);
}

void CommandConnection::hearLater(std::shared_ptr<Waiting> waiting, bool succeeded) {
    if (!waiting->answered) return;
    waiting->limit.reset();
    // Heard from the loop, never inside the call of whoever told the command, nor inside the
    // connection's own work: the handler may tell more, or drop the connection.
    scheduler_.post([waiting = std::move(waiting), succeeded] { waiting->hear(succeeded); });
}

void CommandConnection::close() {
    watch_.reset();
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
    outgoing_.clear();
    sent_ = 0;
    incoming_.clear();
    payloadLength_.reset();
}

PendingCommand& PendingCommand::operator=(PendingCommand&& other) noexcept {
    if (this != &other) {
        drop();
        waiting_ = std::move(other.waiting_);
    }
    return *this;
}

void PendingCommand::drop() {
    if (const auto waiting = waiting_.lock()) {
        waiting->answered = nullptr;
        waiting->limit.reset();
    }
    waiting_.reset();
}

}  // namespace window_manager

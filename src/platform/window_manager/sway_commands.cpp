#include "platform/window_manager/sway_commands.h"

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
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/runtime/scheduler.h"
#include "platform/window_manager/manager_ways.h"
#include "platform/xcb/toolkit_connection.h"

namespace window_manager {

namespace {

// i3's protocol: the magic, then the payload's length and the message's type, in the host's
// byte order, then the payload.
constexpr std::array<char, 6> kMagic{'i', '3', '-', 'i', 'p', 'c'};
constexpr std::size_t kHeaderSize = kMagic.size() + 2 * sizeof(std::uint32_t);
constexpr std::uint32_t kRunCommand = 0;
// An answer to a command is a short list of results; one far longer is no answer of sway's.
constexpr std::uint32_t kLongestAnswer = 64 * 1024;

std::vector<char> commandMessage(const std::string& command) {
    std::vector<char> message(kMagic.begin(), kMagic.end());
    const std::uint32_t header[] = {std::uint32_t(command.size()), kRunCommand};
    const auto* headerBytes = reinterpret_cast<const char*>(header);
    message.insert(message.end(), headerBytes, headerBytes + sizeof(header));
    message.insert(message.end(), command.begin(), command.end());
    return message;
}

// The payload's length an answer's header states; none where the header is no answer to a
// command of sway's.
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

// sway answers a command with one result per command it held: all of them succeeded.
bool allSucceeded(const QByteArray& answer) {
    const QJsonDocument document = QJsonDocument::fromJson(answer);
    if (!document.isArray() || document.array().isEmpty()) return false;
    for (const auto result : document.array()) {
        if (!result.toObject().value(QStringLiteral("success")).toBool()) return false;
    }
    return true;
}

// sway's rule for the role our windows carry while they come up without the keys.
constexpr const char* kNoFocusOnArrival =
    "no_focus [window_role=\"^korvash-arrives-without-keys$\"]";
static_assert(std::string_view(kNoFocusOnArrival).find(kArrivesWithoutKeysRole) !=
              std::string_view::npos);

// The rule the program made as it started, while it is there.
SwayArrivalRule* programsRule = nullptr;

}  // namespace

// The socket never blocks: a compositor whose queue of connections is full fails the connect
// at once, and one that reads or answers nothing is given up on when the limit passes.
class SwayCommand::Exchange {
  public:
    Exchange(platform::Scheduler& scheduler, std::chrono::milliseconds limit,
             std::function<void(bool)> answered)
        : scheduler_(scheduler), limit_(scheduler), answered_(std::move(answered)) {
        limit_.onTimer = [this] { finish(false); };
        limit_.setInterval(
            int(std::clamp<std::int64_t>(limit.count(), 1, platform::Timer::kMaxInterval)));
    }

    ~Exchange() {
        watch_.reset();
        closeSocket();
    }
    Exchange(const Exchange&) = delete;
    Exchange& operator=(const Exchange&) = delete;

    // Whether the command is on its way; false where the socket could not be reached.
    bool start(const std::string& socketPath, const std::string& command) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (socketPath.empty() || socketPath.size() >= sizeof(address.sun_path)) return false;
        std::memcpy(address.sun_path, socketPath.data(), socketPath.size());
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd_ < 0 ||
            ::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
            return false;
        }
        outgoing_ = commandMessage(command);
        if (!send()) return false;
        watch_.emplace(scheduler_, fd_,
                       [this](bool readable, bool writable) { ready(readable, writable); });
        watch_->setInterest(true, sent_ < outgoing_.size());
        return true;
    }

    void finish(bool succeeded) {
        if (!answered_) return;
        limit_.setEnabled(false);
        watch_.reset();
        closeSocket();
        // The last thing done here: whoever hears the answer may drop the command.
        std::exchange(answered_, nullptr)(succeeded);
    }

  private:
    void ready(bool readable, bool writable) {
        if (writable && !send()) return finish(false);
        if (readable && !receive()) return;
        watch_->setInterest(true, sent_ < outgoing_.size());
    }

    bool send() {
        while (sent_ < outgoing_.size()) {
            const ssize_t done =
                ::send(fd_, outgoing_.data() + sent_, outgoing_.size() - sent_, MSG_NOSIGNAL);
            if (done < 0 && errno == EINTR) continue;
            if (done < 0 && errno == EAGAIN) return true;
            if (done <= 0) return false;
            sent_ += std::size_t(done);
        }
        return true;
    }

    // Reads what has come; false once the exchange is over (answered or failed).
    bool receive() {
        for (;;) {
            const std::size_t wanted =
                (payloadLength_ ? kHeaderSize + *payloadLength_ : kHeaderSize) - incoming_.size();
            if (wanted == 0) {
                if (payloadLength_) {
                    finish(allSucceeded(
                        QByteArray(incoming_.data() + kHeaderSize, qsizetype(*payloadLength_))));
                    return false;
                }
                payloadLength_ = answerLength(incoming_);
                if (!payloadLength_) {
                    finish(false);
                    return false;
                }
                continue;
            }
            const std::size_t had = incoming_.size();
            incoming_.resize(had + wanted);
            const ssize_t done = ::recv(fd_, incoming_.data() + had, wanted, 0);
            incoming_.resize(had + std::size_t(std::max<ssize_t>(done, 0)));
            if (done < 0 && errno == EINTR) continue;
            if (done < 0 && errno == EAGAIN) return true;
            if (done <= 0) {
                finish(false);
                return false;
            }
        }
    }

    void closeSocket() {
        if (fd_ >= 0) ::close(std::exchange(fd_, -1));
    }

    platform::Scheduler& scheduler_;
    platform::Timer limit_;
    std::function<void(bool)> answered_;
    int fd_ = -1;
    std::optional<platform::FdWatch> watch_;
    std::vector<char> outgoing_;
    std::size_t sent_ = 0;
    std::vector<char> incoming_;
    std::optional<std::uint32_t> payloadLength_;
};

SwayCommand::SwayCommand(platform::Scheduler& scheduler, const std::string& socketPath,
                         const std::string& command, std::chrono::milliseconds limit,
                         std::function<void(bool succeeded)> answered)
    : exchange_(std::make_shared<Exchange>(scheduler, limit, std::move(answered))) {
    if (exchange_->start(socketPath, command)) return;
    // Heard from the loop, as every answer is, never inside the caller's own call.
    scheduler.post([exchange = std::weak_ptr(exchange_)] {
        if (const auto alive = exchange.lock()) alive->finish(false);
    });
}

SwayCommand::~SwayCommand() = default;

SwayArrivalRule::SwayArrivalRule(platform::Scheduler& scheduler, std::string socketPath)
    : scheduler_(scheduler), socketPath_(std::move(socketPath)) {
    if (!programsRule) programsRule = this;
    if (!socketPath_.empty()) tell();
}

SwayArrivalRule::~SwayArrivalRule() {
    if (programsRule == this) programsRule = nullptr;
}

void SwayArrivalRule::windowArrives() {
    if (state_ == State::NotTaken) tell();
}

void SwayArrivalRule::tell() {
    state_ = State::Telling;
    command_ = std::make_unique<SwayCommand>(
        scheduler_, socketPath_, kNoFocusOnArrival, kAnswerLimit,
        [this](bool succeeded) { state_ = succeeded ? State::Taken : State::NotTaken; });
}

std::string swaySocketForOurWindows() {
    return toolkitManagerWays().swaySocket;
}

void keepSwayFromFocusingArrivals() {
    if (programsRule) programsRule->windowArrives();
}

}  // namespace window_manager

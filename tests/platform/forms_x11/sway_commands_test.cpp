// A command told to sway over its socket, in i3's protocol, and how its answer is read: only
// sway's own word of success counts, and a compositor that does not answer holds the program
// up no longer than the limit.
#include "platform/window_manager/sway_commands.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

namespace forms_x11_test {
namespace {

using namespace std::chrono_literals;

// What the stand-in compositor sends back: the header's magic, type and length as given, then
// the payload; nothing at all where `answers` is false.
struct Answer {
    const char* name;
    bool answers = true;
    std::string magic = "i3-ipc";
    std::uint32_t type = 0;
    std::optional<std::uint32_t> statedLength;  // the payload's own without
    std::string payload;
    bool succeeded = false;
};

void PrintTo(const Answer& answer, std::ostream* out) {
    *out << answer.name;
}

// A compositor at a socket in the given folder, which takes one message and answers it.
class StandInCompositor {
  public:
    explicit StandInCompositor(const std::string& path) : path_(path) {
        listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (path.size() >= sizeof(sockaddr_un::sun_path)) return;
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
        bound_ =
            ::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
            ::listen(listener_, 1) == 0;
    }
    ~StandInCompositor() {
        // Wakes a peer still waiting for a connection that never came.
        ::shutdown(listener_, SHUT_RDWR);
        if (peer_.joinable()) peer_.join();
        ::close(listener_);
    }
    bool bound() const { return bound_; }

    // Takes one connection, reads the message into `received` and answers it.
    void answerWith(const Answer& answer) {
        peer_ = std::thread([this, answer] {
            const int connection = ::accept(listener_, nullptr, nullptr);
            if (connection < 0) return;
            std::array<char, 14> header{};
            if (readAll(connection, header.data(), header.size())) {
                std::uint32_t length = 0;
                std::memcpy(&length, header.data() + 6, sizeof(length));
                std::string payload(length, '\0');
                readAll(connection, payload.data(), length);
                received = std::string(header.data(), header.size()) + payload;
            }
            if (answer.answers) {
                std::string reply = answer.magic;
                const std::uint32_t fields[] = {
                    answer.statedLength.value_or(std::uint32_t(answer.payload.size())),
                    answer.type};
                reply.append(reinterpret_cast<const char*>(fields), sizeof(fields));
                reply += answer.payload;
                [[maybe_unused]] auto sent =
                    ::send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
            }
            // Held open until the program gives up on it, as a stuck compositor would.
            char rest;
            while (::recv(connection, &rest, 1, 0) > 0) {
            }
            ::close(connection);
        });
    }

    std::string received;

  private:
    static bool readAll(int fd, char* into, std::size_t size) {
        std::size_t got = 0;
        while (got < size) {
            const ssize_t done = ::recv(fd, into + got, size - got, 0);
            if (done <= 0) return false;
            got += std::size_t(done);
        }
        return true;
    }

    std::string path_;
    int listener_ = -1;
    bool bound_ = false;
    std::thread peer_;
};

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
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

class SwayCommand : public ::testing::TestWithParam<Answer> {
  protected:
    ShortFolder folder;
};

TEST_P(SwayCommand, SucceedsOnlyOnSwaysWordOfSuccess) {
    ASSERT_FALSE(folder.path().empty());
    const std::string path = (folder.path() / "sway.sock").string();
    StandInCompositor compositor(path);
    ASSERT_TRUE(compositor.bound());
    compositor.answerWith(GetParam());
    const std::string command = "no_focus [window_role=\"^arrives$\"]";
    EXPECT_EQ(window_manager::runSwayCommand(path, command, 300ms), GetParam().succeeded);
    // Told whatever comes back: the magic, the command's length and type 0 (run a command) in
    // the host's byte order, then the command.
    std::string expected = "i3-ipc";
    const std::uint32_t fields[] = {std::uint32_t(command.size()), 0};
    expected.append(reinterpret_cast<const char*>(fields), sizeof(fields));
    EXPECT_EQ(compositor.received, expected + command);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, SwayCommand,
    ::testing::Values(
        Answer{.name = "Succeeded", .payload = R"([ { "success": true } ])", .succeeded = true},
        Answer{.name = "Failed",
               .payload = R"([ { "success": false, "error": "Unknown command" } ])"},
        Answer{.name = "OneOfTwoFailed",
               .payload = R"([ { "success": true }, { "success": false } ])"},
        Answer{.name = "NoResults", .payload = "[]"},
        Answer{.name = "NotJson", .payload = "success"},
        Answer{.name = "OfAnotherType", .type = 4, .payload = R"([ { "success": true } ])"},
        Answer{.name = "NotI3sMagic", .magic = "i4-ipc", .payload = R"([ { "success": true } ])"},
        Answer{.name = "LongerThanItsPayload",
               .statedLength = 200,
               .payload = R"([ { "success": true } ])"},
        Answer{.name = "HugeStatedLength",
               .statedLength = 0xFFFFFFF0u,
               .payload = R"([ { "success": true } ])"},
        Answer{.name = "NoAnswerAtAll", .answers = false}),
    [](const ::testing::TestParamInfo<Answer>& info) { return std::string(info.param.name); });

TEST(SwaySocket, ThatNobodyListensAtRunsNothing) {
    const ShortFolder folder;
    EXPECT_FALSE(
        window_manager::runSwayCommand((folder.path() / "gone.sock").string(), "no_focus", 300ms));
    EXPECT_FALSE(window_manager::runSwayCommand("", "no_focus", 300ms));
    EXPECT_FALSE(window_manager::runSwayCommand(std::string(200, 'x'), "no_focus", 300ms));
}

}  // namespace
}  // namespace forms_x11_test

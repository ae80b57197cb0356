#pragma once

#include <gtest/gtest.h>

#include <QProcessEnvironment>
#include <QString>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include "hall_run.h"
#include "stand_in_hall.h"
#include "support/fake_game_server.h"
#include "support/server_frames.h"
#include "x_screen.h"

namespace app_test {

// The seats by their flags: the person's own first, then left, opposite and right.
inline constexpr std::array<std::uint8_t, 4> kFourSeats{1, 2, 4, 8};

// The text of the first chat line the client sent the fake server, once it came within `limit`.
inline std::string FirstSentChatLine(HallRun& hall, const support::FakeGameServer& server,
                                     std::chrono::milliseconds limit) {
    constexpr std::uint8_t kMsgChat = 19;
    std::string text = "(nothing sent)";
    hall.waitUntil(
        [&] {
            for (const support::FakeGameServer::Frame& frame : server.frames()) {
                if (support::FrameType(frame) != kMsgChat) continue;
                text = support::ReadSentChat(frame).text.toStdString();
                return true;
            }
            return false;
        },
        limit);
    return text;
}

// How many frames of this type the client has sent the fake server, over all its connections.
inline int SentFramesOfType(const support::FakeGameServer& server, std::uint8_t type) {
    const auto frames = server.frames();
    return int(std::count_if(frames.begin(), frames.end(),
                             [&](const support::FakeGameServer::Frame& frame) {
                                 return support::FrameType(frame) == type;
                             }));
}

// The client's `login`-th login (1: the first) comes to the fake server, which accepts it and
// seats four players ("player1" in the person's own seat, each with 5000 in gold); the client
// brings the table window forward at the fourth and minimises the hall.
inline void AnswerLoginAndSeatFour(HallRun& hall, support::FakeGameServer& server, int login,
                                   std::chrono::milliseconds limit) {
    constexpr std::uint8_t kMsgLogin = 18;
    constexpr std::uint8_t kMsgKeepAlive = 24;
    ASSERT_TRUE(hall.waitUntil([&] { return SentFramesOfType(server, kMsgLogin) >= login; }, limit))
        << "the client did not log in";
    const int keepAlives = SentFramesOfType(server, kMsgKeepAlive);
    server.send(support::BuildLoginReply({.loginResult = 1}));
    // The hall hears HallMsgClose twice a login: the connection is up, the login accepted.
    ASSERT_TRUE(hall.waitUntil(
        [&] { return hall.output.count(QStringLiteral("HallMsgClose")) >= 2 * login; }, limit))
        << "the client did not take the login answer";
    for (const std::uint8_t seat : kFourSeats) {
        server.send(support::BuildPlayerInfo({.seat = kFourSeats[0],
                                              .nickname = "player" + std::to_string(seat),
                                              .gold = 5000,
                                              .account = "player" + std::to_string(seat),
                                              .playerSeat = seat}));
    }
    // The client takes a frame every second tick; its first keep-alive comes after them.
    ASSERT_TRUE(
        hall.waitUntil([&] { return SentFramesOfType(server, kMsgKeepAlive) > keepAlives; }, limit))
        << "no keep-alive after the login";
}

// The stand-in hall starts the client `program`, which logs in at the fake server; the server
// seats four players, and the table window shows. The client minimises the hall meanwhile.
inline void SeatFourPlayers(HallRun& hall, support::FakeGameServer& server, const XScreen& screen,
                            const std::filesystem::path& program,
                            const QProcessEnvironment& environment,
                            std::chrono::milliseconds limit) {
    ASSERT_TRUE(hall.start(program, environment, server.port(), limit))
        << "the stand-in hall did not start the client: " << hall.problem();
    ASSERT_NO_FATAL_FAILURE(AnswerLoginAndSeatFour(hall, server, 1, limit));
    ASSERT_TRUE(hall.waitUntil([&] { return screen.findWindow(kTableCaption) != 0; }, limit))
        << "no table window";
}

}  // namespace app_test

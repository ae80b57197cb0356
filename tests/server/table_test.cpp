// The table server alone, driven by a scripted client on virtual time: whole hands run to their
// four results, gold moves as the results say, and the server's and the client's views agree.
#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <set>

#include "sample_phrases.h"
#include "scripted_client.h"
#include "server/robot.h"
#include "server/server_frames.h"

namespace server_test {
namespace {

using tableserver::Phase;
using tableserver::TableOptions;

struct Logged {
    std::vector<std::string> lines;
    tableserver::Logger logger() {
        return [this](const std::string& line) { lines.push_back(line); };
    }
    bool has(const std::string& part) const {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
};

std::vector<std::uint8_t> Types(const std::vector<state::Frame>& frames) {
    std::vector<std::uint8_t> types;
    for (const auto& f : frames) types.push_back(f[3]);
    return types;
}

TEST(TableLogin, SeatsThePersonWithThreeRobotsAndAnswersWithTheTableToken) {
    Logged log;
    Table table(TableOptions{.seed = 3}, log.logger());
    ScriptedClient client(table);
    client.login();
    EXPECT_EQ(Types(client.received), (std::vector<std::uint8_t>{18, 20, 20, 20, 20}));
    EXPECT_EQ(client.received[0][15], 1);   // accepted
    EXPECT_EQ(client.received[0][11], 20);  // the turn clock's seconds
    std::set<std::uint8_t> described;
    for (const auto& f : client.ofType(20)) {
        EXPECT_EQ(f[6], client.seat);  // every record names the receiver's own seat
        EXPECT_EQ(tableserver::wire::FrameToken(f), table.token());
        described.insert(f[226]);
    }
    EXPECT_EQ(described, (std::set<std::uint8_t>{1, 2, 4, 8}));
    EXPECT_EQ(table.phase(), Phase::Waiting);
    EXPECT_EQ(table.seats()[table.personSeat()].account, "player1");
}

// Text in a frame's window, up to its first zero byte.
std::string FrameText(const state::Frame& f, std::size_t offset, std::size_t width) {
    const auto begin = f.begin() + std::ptrdiff_t(offset);
    return {begin, std::find(begin, begin + std::ptrdiff_t(width), 0)};
}

// Every seat shows "[tag] name" and its level title: an empty tag shows as "[]".
TEST(TableLogin, EveryRecordCarriesATagAndTheTitleOfTheSeatsLevel) {
    Table table(TableOptions{.seed = 3, .startGold = 137000}, {});
    ScriptedClient client(table);
    client.login();
    const auto records = client.ofType(20);
    ASSERT_EQ(records.size(), 4u);
    for (const auto& f : records) {
        const bool person = f[226] == client.seat;
        EXPECT_EQ(FrameText(f, 112, 16), tableserver::wire::gbk(QStringLiteral("第二十八级")));
        EXPECT_EQ(FrameText(f, 184, 24), tableserver::wire::gbk(person ? QStringLiteral("玩家")
                                                                       : QStringLiteral("机器人")));
    }
}

class WholeHands : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(WholeHands, RunHandAfterHandToTheFourResultsWithGoldAsTheResultsSay) {
    Logged log;
    Table table(TableOptions{.seed = GetParam()}, log.logger());
    ScriptedClient client(table, GetParam() * 31 + 1);
    client.login();
    client.send(tableserver::wire::BuildSeatAction(client.seat, true));
    ASSERT_TRUE(client.runUntil([&] { return table.handsPlayed() == 3; }));

    EXPECT_EQ(client.ofType(9).size(), 12u);
    EXPECT_EQ(client.ofType(16).size(), 3u);
    EXPECT_EQ(client.ofType(1).size(), 9u);  // three batches a hand
    EXPECT_EQ(client.ofType(4).size(), 3u);  // marked aces
    EXPECT_EQ(client.ofType(2).size(), 3u);  // one prompt a hand
    // Each hand's results name the four seats once, with places 1 to 4 or 5 for a give-up.
    const auto results = client.ofType(9);
    for (std::size_t h = 0; h < 3; ++h) {
        std::set<std::uint8_t> seats, places;
        for (std::size_t k = 0; k < 4; ++k) {
            seats.insert(results[4 * h + k][6]);
            places.insert(results[4 * h + k][72]);
        }
        EXPECT_EQ(seats, (std::set<std::uint8_t>{1, 2, 4, 8}));
        EXPECT_TRUE(places.count(1)) << "hand " << h;
    }
    // The client's running gold, from the results and the gold changes, is the server's.
    for (const auto& s : table.seats())
        EXPECT_EQ(client.gold[s.flag], s.gold) << "seat " << int(s.flag);
    EXPECT_FALSE(log.has("refused")) << log.lines.front();
}

INSTANTIATE_TEST_SUITE_P(Seeds, WholeHands, ::testing::Values(1u, 2u, 17u, 99u, 2024u),
                         [](const auto& info) { return "Seed" + std::to_string(info.param); });

TEST(TableRepeatability, OneSeedGivesTheSameFramesTwice) {
    auto run = [](std::uint32_t seed) {
        Table table(TableOptions{.seed = seed}, {});
        ScriptedClient client(table, 5);
        client.login();
        client.send(tableserver::wire::BuildSeatAction(client.seat, true));
        client.runUntil([&] { return table.handsPlayed() == 1; });
        return client.received;
    };
    EXPECT_EQ(run(11), run(11));
    EXPECT_NE(run(11), run(12));
}

TEST(TableRobots, SayAQuickPhraseNowAndThen) {
    Table table(TableOptions{.seed = 8, .phrasePercent = 100}, {});
    ScriptedClient client(table);
    client.login();
    client.send(tableserver::wire::BuildSeatAction(client.seat, true));
    ASSERT_TRUE(client.runUntil([&] { return table.handsPlayed() == 1; }));
    const auto chats = client.ofType(19);
    ASSERT_FALSE(chats.empty());
    EXPECT_EQ(chats.front()[9], 1);  // a quick phrase of the first list
    EXPECT_GE(chats.front()[15], 1);
    EXPECT_NE(chats.front()[6], client.seat);
}

// The person's quick-phrase file from `./dev run` holds what the robots say at the numbers they
// send, so a robot's bubble reads as its chat line does.
TEST(TableRobots, SayTheSampleFilesPhrasesByTheirNumbers) {
    const QStringList& list = phrases::samplePhrases().list1;
    std::mt19937 rng(3);
    std::set<int> said;
    for (int i = 0; i < 200; ++i) {
        const tableserver::Phrase phrase = tableserver::PickPhrase(rng);
        ASSERT_GE(phrase.number, 1);
        ASSERT_LE(phrase.number, list.size());
        EXPECT_EQ(phrase.lineAfterName,
                  tableserver::wire::gbk(QStringLiteral("说道： ") + list[phrase.number - 1]));
        said.insert(phrase.number);
    }
    EXPECT_GT(said.size(), 1u);
}

TEST(TableLeaving, TheLeaveFrameUnseatsThePersonAndALaterLoginSeatsAfresh) {
    Logged log;
    Table table(TableOptions{.seed = 4}, log.logger());
    ScriptedClient client(table);
    client.login();
    client.send(tableserver::wire::BuildSeatAction(client.seat, false));
    EXPECT_EQ(table.phase(), Phase::Empty);
    EXPECT_TRUE(table.wantsClose());
    EXPECT_TRUE(log.has("the client left"));
    client.received.clear();
    client.seat = 0;
    client.login();
    EXPECT_EQ(Types(client.received), (std::vector<std::uint8_t>{18, 20, 20, 20, 20}));
}

struct Relogin {
    const char* name;
    // How the first stay ends before the client logs in again, seat and all.
    std::function<void(ScriptedClient&, Table&)> end;
};

class LoginAgain : public ::testing::TestWithParam<Relogin> {};

// The hall may send a seated client to its table again: it drops the connection and logs in
// anew, keeping the seat it learnt from its first record for every frame it sends.
TEST_P(LoginAgain, SeatsThePersonWhereTheClientBelievesItSits) {
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        Logged log;
        Table table(TableOptions{.seed = seed}, log.logger());
        ScriptedClient client(table);
        client.login();
        const std::uint8_t learnt = client.seat;
        client.send(tableserver::wire::BuildSeatAction(client.seat, true));
        for (int stay = 0; stay < 4; ++stay) {
            GetParam().end(client, table);
            client.received.clear();
            client.login();
            ASSERT_EQ(client.seat, learnt);
            for (const auto& f : client.ofType(20)) EXPECT_EQ(f[6], learnt) << "seed " << seed;
            client.send(tableserver::wire::BuildSeatAction(client.seat, true));
            EXPECT_TRUE(table.seats()[table.personSeat()].ready) << "seed " << seed;
        }
        EXPECT_FALSE(log.has("is not the person's")) << "seed " << seed;
    }
}

const Relogin kRelogins[] = {
    {"ConnectionDropped", [](ScriptedClient& c, Table& t) { t.connectionLost(c.now); }},
    {"ReconnectWindowLapsed",
     [](ScriptedClient& c, Table& t) {
         t.connectionLost(c.now);
         c.runUntil([&] { return t.phase() == Phase::Empty; });
     }},
    {"MidHand",
     [](ScriptedClient& c, Table& t) {
         c.runUntil([&] { return t.phase() == Phase::Playing; });
         t.connectionLost(c.now);
     }},
};

INSTANTIATE_TEST_SUITE_P(TableLogin, LoginAgain, ::testing::ValuesIn(kRelogins),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace server_test

// The hands the other seats are left with, shown face up at the settlement: sorted as a hand is
// (highest first, the aces of the marked colour in front, the counting ranks' low bits of the
// server's byte cleared), laid out in that order, at the full and the reduced scale, every card
// whole on the table, also the thirteen of a seat that gave up. The table is saved for a look
// (screenshots/settlement-reveal-<case>.png), and with the score sheet over it
// (screenshots/settlement-thirteen-left-<screen>.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "dispatch/hand_table.h"
#include "hall_fields.h"
#include "platform/forms/font.h"
#include "platform/forms/render.h"
#include "settlement/score_window.h"
#include "table/desk_picture.h"

namespace settlement_test {
namespace {

using table_test::Screen;

constexpr std::int32_t kServerBits = 0x0007'0000;  // in bits 16..19 of every card sent

struct RevealCase {
    const char* name;
    Screen screen;
    std::int16_t markedColour;
    std::vector<std::string> held;
    std::vector<std::string> shown;
};

// The server's cards: ids from 40, the server's byte set.
std::vector<std::int32_t> Sent(const std::vector<std::string>& names) {
    std::vector<std::int32_t> cards = dispatch_test::Cards(names, 40);
    for (auto& card : cards) card |= kServerBits;
    return cards;
}

// What a slot holds after the sort: the 5s, 10s and Kings without the server's low bits.
std::vector<std::int32_t> Expected(const std::vector<std::string>& shown,
                                   const std::vector<std::string>& held) {
    const std::vector<std::int32_t> sent = Sent(held);
    std::vector<std::int32_t> values;
    for (const std::string& name : shown) {
        const auto at = std::find(held.begin(), held.end(), name) - held.begin();
        std::int32_t v = sent[std::size_t(at)];
        const int rank = (v >> 8) & 0xFF;
        if (rank == 5 || rank == 10 || rank == 13) v &= ~0x000F'0000;
        values.push_back(v);
    }
    return values;
}

void PrintTo(const RevealCase& k, std::ostream* os) {
    *os << k.name;
}

// Each seat's card images, as the layout gives them to the seat's slots.
void GiveSeatsTheirCardImages(dispatch_test::HandTable& table) {
    for (auto* images : {&table.form.cardImage1, &table.form.cardImage2, &table.form.cardImage3}) {
        for (int j = 1; j < 13; ++j)
            if (!images->exists(j)) images->load(j);
    }
    for (int seat = 1; seat <= 3; ++seat) {
        for (std::size_t j = 0; j < 13; ++j)
            table.c.s.custom[seat].slots[j].image = std::int16_t(j);
    }
}

forms::ControlArray<forms::Image>& SeatImages(client::MainForm& form, int seat) {
    return seat == 1 ? form.cardImage1 : seat == 2 ? form.cardImage2 : form.cardImage3;
}

class RevealedHands : public ::testing::TestWithParam<RevealCase> {};

TEST_P(RevealedHands, AreSortedWithTheMarkedAcesInFront) {
    table_test::EnsureApplication();
    const RevealCase& k = GetParam();
    dispatch_test::HandTable table(k.screen);
    auto& c = table.c;
    auto& s = c.s;
    s.g_nMarkedAceColour = k.markedColour;
    GiveSeatsTheirCardImages(table);
    for (int seat = 0; seat < 4; ++seat) {
        support::HandResultFrame r{.seat = dispatch_test::kFlags[std::size_t(seat)],
                                   .baseGold = 100,
                                   .place = std::uint8_t(seat + 1),
                                   .finalSign = std::uint8_t(seat == 0 ? 1 : 0),
                                   .finalAmount = 100};
        if (seat != 0) r.cardsHeld = Sent(k.held);
        table.dispatch(support::BuildHandResult(r));
    }
    ASSERT_TRUE(c.Score->visible());

    const std::vector<std::int32_t> expected = Expected(k.shown, k.held);
    EXPECT_EQ(s.g_nMarkedAceCount, 2);
    for (int seat = 1; seat <= 3; ++seat) {
        const auto& record = s.custom[std::size_t(seat)];
        std::vector<std::int32_t> cards;
        float left = -1e9f;
        for (std::size_t j = 0; j < k.held.size(); ++j) {
            cards.push_back(record.slots[j].card);
            // Laid out left to right in the sorted order, each slot showing its own card.
            const forms::Image& card = SeatImages(table.form, seat)[record.slots[j].image];
            EXPECT_TRUE(card.visible());
            EXPECT_GT(card.left(), left) << "seat " << seat << " slot " << j;
            EXPECT_EQ(card.top(), record.playY);
            left = card.left();
        }
        EXPECT_EQ(cards, expected) << "seat " << seat;
    }

    const auto folder = std::filesystem::path(KORVASH_BUILD_DIR) / "screenshots";
    std::filesystem::create_directories(folder);
    const auto file = folder / ("settlement-reveal-" + std::string(k.name) + ".png");
    EXPECT_TRUE(forms::renderWindow(table.form).save(QString::fromStdString(file.string())));
}

INSTANTIATE_TEST_SUITE_P(BothScales, RevealedHands,
                         ::testing::Values(RevealCase{"FullSizeRedAcesMarked",
                                                      Screen::Exact1024,
                                                      4,
                                                      {"4d", "Ad", "Ks", "Ah", "2c", "5h"},
                                                      {"Ah", "Ad", "2c", "Ks", "5h", "4d"}},
                                           RevealCase{"ReducedBlackAcesMarked",
                                                      Screen::Small800,
                                                      8,
                                                      {"5s", "As", "10h", "Ac", "Ad", "Qd", "2h"},
                                                      {"As", "Ac", "2h", "Ad", "Qd", "10h", "5s"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Thirteen cards left at every other seat, the left seat's given up: each card lies whole on the
// table and in the window, and the local player's name, the stand-in hall's own account, shows
// whole on the score sheet over the table.
class ThirteenCardsRevealed : public ::testing::TestWithParam<Screen> {};

TEST_P(ThirteenCardsRevealed, LieWholeOnTheTableBesideAWholeName) {
    table_test::EnsureApplication();
    dispatch_test::HandTable table(GetParam());
    auto& c = table.c;
    const QString account = QString::fromUtf8(hall::kFields[0].initial);
    c.s.g_aScoreHeads[0].nickname = account;
    for (int seat = 1; seat <= 3; ++seat)
        c.s.g_aScoreHeads[std::size_t(seat)].nickname =
            QString::fromUtf16(dispatch_test::kNicknames[std::size_t(seat)]);
    GiveSeatsTheirCardImages(table);
    const std::vector<std::string> thirteen = {"3d", "4d", "5s", "7h", "8c", "9d", "10s",
                                               "Jh", "Qc", "Kd", "As", "2h", "6c"};
    const std::uint8_t places[4] = {1, 5, 2, 3};  // the left seat gave up
    for (int seat = 0; seat < 4; ++seat) {
        support::HandResultFrame r{.seat = dispatch_test::kFlags[std::size_t(seat)],
                                   .baseGold = 100,
                                   .place = places[seat],
                                   .finalSign = std::uint8_t(seat == 0 ? 1 : 0),
                                   .finalAmount = 100};
        if (seat != 0) r.cardsHeld = Sent(thirteen);
        table.dispatch(support::BuildHandResult(r));
    }
    ASSERT_TRUE(c.Score->visible());

    const QRectF window(QPointF(0, 0), table.form.clientSizeInPixels());
    const QRectF onTable = table.form.Pic1.rectInForm();
    for (int seat = 1; seat <= 3; ++seat) {
        for (std::size_t j = 0; j < thirteen.size(); ++j) {
            const forms::Image& card =
                SeatImages(table.form, seat)[c.s.custom[std::size_t(seat)].slots[j].image];
            ASSERT_TRUE(card.visible());
            const QRectF rect = card.rectInForm();
            EXPECT_TRUE(window.contains(rect)) << "seat " << seat << " slot " << j;
            EXPECT_TRUE(onTable.contains(rect)) << "seat " << seat << " slot " << j;
        }
    }

    const forms::Label& name = c.Score->ID[0];
    EXPECT_EQ(name.caption(), account);
    const QSizeF text = forms::measureText(name.caption(), name.font());
    EXPECT_LE(text.width(), forms::twipsToPixels(name.width())) << "the name is cut";

    const auto folder = std::filesystem::path(KORVASH_BUILD_DIR) / "screenshots";
    std::filesystem::create_directories(folder);
    const auto file = folder / ("settlement-thirteen-left-" +
                                std::string(table_test::ScreenName(GetParam())) + ".png");
    EXPECT_TRUE(
        table_test::Desk(table.form, {&*c.Score}).save(QString::fromStdString(file.string())));
}

INSTANTIATE_TEST_SUITE_P(AllScreens, ThirteenCardsRevealed,
                         ::testing::Values(Screen::Framed1280, Screen::Exact1024, Screen::Small800),
                         [](const auto& info) {
                             return std::string("Screen") + table_test::ScreenName(info.param);
                         });

}  // namespace
}  // namespace settlement_test

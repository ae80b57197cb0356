// The hands the other seats are left with, shown face up at the settlement: sorted as a hand is
// (highest first, the aces of the marked colour in front, the counting ranks' low bits of the
// server's byte cleared), laid out in that order, at the full and the reduced scale. The table
// is saved for a look (screenshots/settlement-reveal-<case>.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "dispatch/hand_table.h"
#include "platform/forms/render.h"
#include "settlement/score_window.h"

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

class RevealedHands : public ::testing::TestWithParam<RevealCase> {};

TEST_P(RevealedHands, AreSortedWithTheMarkedAcesInFront) {
    table_test::EnsureApplication();
    const RevealCase& k = GetParam();
    dispatch_test::HandTable table(k.screen);
    auto& c = table.c;
    auto& s = c.s;
    s.g_nMarkedAceColour = k.markedColour;
    // Each seat's card images, as the layout gives them to the seat's slots.
    for (auto* images : {&table.form.cardImage1, &table.form.cardImage2, &table.form.cardImage3}) {
        for (int j = 1; j < 13; ++j)
            if (!images->exists(j)) images->load(j);
    }
    for (int seat = 1; seat <= 3; ++seat) {
        for (std::size_t j = 0; j < 13; ++j) s.custom[seat].slots[j].image = std::int16_t(j);
    }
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
    forms::ControlArray<forms::Image>* images[] = {nullptr, &table.form.cardImage1,
                                                   &table.form.cardImage2, &table.form.cardImage3};
    for (int seat = 1; seat <= 3; ++seat) {
        const auto& record = s.custom[std::size_t(seat)];
        std::vector<std::int32_t> cards;
        float left = -1e9f;
        for (std::size_t j = 0; j < k.held.size(); ++j) {
            cards.push_back(record.slots[j].card);
            // Laid out left to right in the sorted order, each slot showing its own card.
            const forms::Image& card = (*images[seat])[record.slots[j].image];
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

}  // namespace
}  // namespace settlement_test

/*
 * These tests check the picture-number tables that InitImageIds builds for a given scale. Each
 * table holds picture numbers as text, and one scale value picks the full layout while any other
 * picks the reduced one. Spot entries are compared per layout, each of the six pile tables is
 * walked from one card to thirteen at both scales, and the card table is checked three ways: codes
 * with no card stay empty, full-layout numbers equal the code, and reduced numbers are unique
 * within each suit's band.
 */
#include "resources/picture_ids.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <set>
#include <string>
#include <tuple>

namespace resources {
namespace {

// These are the two scales the tables are built for; the last test shows any other value also
// gives the reduced numbers.
constexpr float kFull = 1.0f;
constexpr float kReduced = 0.78125f;

// entry picks one cell from a built PictureIds, and expected is that cell's text.
struct IdCase {
    const char* label;
    float scale;
    std::function<QString(const PictureIds&)> entry;
    const char* expected;
};

// Google Test finds this overload by argument lookup, so a failure names the case by its label.
void PrintTo(const IdCase& c, std::ostream* os) {
    *os << c.label;
}

class PictureIdTables : public testing::TestWithParam<IdCase> {};

TEST_P(PictureIdTables, HoldTheLayoutsPictureNumber) {
    // The tables are rebuilt for each case from that case's scale.
    const PictureIds ids = InitImageIds(GetParam().scale);
    EXPECT_EQ(GetParam().entry(ids), QString::fromLatin1(GetParam().expected));
}

// In the full layout a card's picture number is its own code (card 19 is "19"), while the reduced
// layout gives its own numbers (card 19 is "316"). Some entries are the same in both layouts, such
// as the back (18) and toolbar 1 (151), but toolbar 2 changes to 283.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, PictureIdTables,
    testing::Values(
        IdCase{"full card 19 is suit 1's three", kFull, [](auto& t) { return t.g_aIdCards[19]; },
               "19"},
        IdCase{"full card 30 is suit 1's ace", kFull, [](auto& t) { return t.g_aIdCards[30]; },
               "30"},
        IdCase{"reduced card 19", kReduced, [](auto& t) { return t.g_aIdCards[19]; }, "316"},
        IdCase{"reduced card 30", kReduced, [](auto& t) { return t.g_aIdCards[30]; }, "314"},
        IdCase{"full back", kFull, [](auto& t) { return t.g_aIdCards[18]; }, "18"},
        IdCase{"reduced back", kReduced, [](auto& t) { return t.g_aIdCards[18]; }, "18"},
        IdCase{"full black joker", kFull, [](auto& t) { return t.g_aIdCards[16]; }, "16"},
        IdCase{"reduced black joker", kReduced, [](auto& t) { return t.g_aIdCards[16]; }, "353"},
        IdCase{"reduced red joker", kReduced, [](auto& t) { return t.g_aIdCards[17]; }, "354"},
        IdCase{"reduced ace of hearts", kReduced, [](auto& t) { return t.g_aIdCards[46]; }, "327"},
        IdCase{"reduced ace of spades", kReduced, [](auto& t) { return t.g_aIdCards[62]; }, "340"},
        IdCase{"reduced diamond two", kReduced, [](auto& t) { return t.g_aIdCards[15]; }, "302"},
        IdCase{"reduced spade king", kReduced, [](auto& t) { return t.g_aIdCards[61]; }, "352"},
        IdCase{"full spade two", kFull, [](auto& t) { return t.g_aIdCards[63]; }, "63"},
        IdCase{"reduced toolbar 1 keeps 151", kReduced, [](auto& t) { return t.g_aIdAnNiu[1]; },
               "151"},
        IdCase{"reduced toolbar 2 switches", kReduced, [](auto& t) { return t.g_aIdAnNiu[2]; },
               "283"},
        IdCase{"reduced toolbar 19", kReduced, [](auto& t) { return t.g_aIdAnNiu[19]; }, "300"},
        IdCase{"full toolbar 19", kFull, [](auto& t) { return t.g_aIdAnNiu[19]; }, "169"},
        IdCase{"ready badge 3 repeats 0", kFull, [](auto& t) { return t.g_aIdReadyBadge[3]; },
               "280"},
        IdCase{"ready badge 2", kReduced, [](auto& t) { return t.g_aIdReadyBadge[2]; }, "282"},
        IdCase{"right seat's one-card small pile", kReduced,
               [](auto& t) { return t.g_aIdPile3Small[0]; }, "975"},
        IdCase{"left pile of 11", kFull, [](auto& t) { return t.g_aIdPile1[10]; }, "910"},
        IdCase{"top small pile of 13", kFull, [](auto& t) { return t.g_aIdPile2Small[12]; }, "957"},
        IdCase{"last call badge", kFull, [](auto& t) { return t.g_aIdCallBadge[26]; }, "476"},
        IdCase{"last declaration hover", kReduced, [](auto& t) { return t.g_aIdJiaofen[17]; },
               "447"},
        IdCase{"last action picture", kFull, [](auto& t) { return t.g_aIdOperation[14]; }, "192"},
        IdCase{"last dialog picture", kFull, [](auto& t) { return t.g_aIdDialog[7]; }, "177"},
        IdCase{"last avatar", kReduced, [](auto& t) { return t.g_aIdAvatar[19]; }, "259"},
        IdCase{"third place", kFull, [](auto& t) { return t.g_aIdPlaceBadge[2]; }, "362"},
        IdCase{"last pane button", kFull, [](auto& t) { return t.g_aIdPaneButtons[12]; }, "862"},
        IdCase{"last zoom background", kReduced, [](auto& t) { return t.g_aIdVideoBack[5]; },
               "875"}));

// The hand-back piles, every entry: entry k shows k + 1 cards. All six tables are filled in both
// layouts; the seat's user picks the full or the reduced one.
struct PileCase {
    const char* name;
    // The pointer to a member lets one test body read any of the six pile arrays.
    std::array<QString, 13> PictureIds::*table;
    int first;  // the picture of one card
    int last;   // the picture of thirteen
};

void PrintTo(const PileCase& c, std::ostream* os) {
    *os << c.name;
}

// Each table runs 13 numbers in a row (first + 12 = last), and the six blocks begin 15 apart.
const PileCase kPiles[] = {
    {"LeftSeat", &PictureIds::g_aIdPile1, 900, 912},
    {"LeftSeatReduced", &PictureIds::g_aIdPile1Small, 915, 927},
    {"TopSeat", &PictureIds::g_aIdPile2, 930, 942},
    {"TopSeatReduced", &PictureIds::g_aIdPile2Small, 945, 957},
    {"RightSeat", &PictureIds::g_aIdPile3, 960, 972},
    {"RightSeatReduced", &PictureIds::g_aIdPile3Small, 975, 987},
};

// The six piles are crossed with both scales, which makes 12 cases.
class PilePictureIds : public testing::TestWithParam<std::tuple<PileCase, float>> {};

TEST_P(PilePictureIds, RunFromOneCardToThirteen) {
    const auto& [pile, scale] = GetParam();
    const PictureIds ids = InitImageIds(scale);
    const std::array<QString, 13>& table = ids.*pile.table;
    // A mistyped range fails here before the loop can index outside the array: 900 to 912 gives
    // 13.
    ASSERT_EQ(pile.last - pile.first + 1, int(table.size()));
    for (int id = pile.first; id <= pile.last; ++id) {
        // Picture number id sits at index id − first: for LeftSeat, id 905 is table[5], the pile
        // of 6. Both sides are compared as std::string so a failure prints readable text.
        EXPECT_EQ(table[std::size_t(id - pile.first)].toStdString(), std::to_string(id))
            << "the pile of " << id - pile.first + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(BothLayouts, PilePictureIds,
                         testing::Combine(testing::ValuesIn(kPiles),
                                          testing::Values(kFull, kReduced)),
                         [](const auto& info) {
                             // The names come out like "TopSeat_AtReducedScale", which keeps each
                             // of the 12 cases distinct.
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == kFull ? "_AtFullScale"
                                                                      : "_AtReducedScale");
                         });

// These are the low codes 0–2 of suit blocks 0, 2 and 3. Block 1's 16–18 do hold pictures: the two
// jokers and the back.
TEST(PictureIdCards, LeaveTheCodesWithoutACardEmptyInBothLayouts) {
    for (float scale : {kFull, kReduced}) {
        const PictureIds ids = InitImageIds(scale);
        for (int code : {0, 1, 2, 32, 33, 34, 48, 49, 50})
            EXPECT_TRUE(ids.g_aIdCards[size_t(code)].isEmpty()) << scale << " code " << code;
    }
}

TEST(PictureIdCards, FullLayoutNumbersEveryCardByItsCode) {
    const PictureIds ids = InitImageIds(kFull);
    for (int code = 0; code < 64; ++code) {
        // A card's rank is code % 16, running from 3 to 15. Code 35 has 35 % 16 = 3, so it must
        // read "35"; code 33 has rank 1 and is skipped here.
        const bool hasCard = code % 16 >= 3 || code == 16 || code == 17 || code == 18;
        if (hasCard) {
            EXPECT_EQ(ids.g_aIdCards[size_t(code)], QString::number(code)) << code;
        }
    }
}

TEST(PictureIdCards, ReducedLayoutGivesEveryFaceItsOwnNumber) {
    const PictureIds ids = InitImageIds(kReduced);
    std::set<int> seen;
    for (int s = 0; s < 4; ++s)
        for (int r = 3; r <= 15; ++r) {
            // The code is 16·s + r. For suit 1 the numbers must lie in 314..326, which fits card
            // 19 → 316 and card 30 → 314 in the cases above.
            const int id = ids.g_aIdCards[size_t(16 * s + r)].toInt();
            EXPECT_GE(id, 301 + 13 * s);
            EXPECT_LE(id, 313 + 13 * s);
            seen.insert(id);
        }
    // The 52 distinct values show that no two faces share a picture.
    EXPECT_EQ(seen.size(), 52u);
}

TEST(PictureIdCards, OnlyExactlyOneChoosesTheFullLayout) {
    // A value just under 1 and one above it both give the reduced numbers, so the full layout is
    // chosen by equality and not by a threshold.
    EXPECT_EQ(InitImageIds(0.99999f).g_aIdCards[19], QStringLiteral("316"));
    EXPECT_EQ(InitImageIds(1.25f).g_aIdAnNiu[2], QStringLiteral("283"));
}

}  // namespace
}  // namespace resources

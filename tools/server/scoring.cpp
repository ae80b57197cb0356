/*
 * Turns a seat's finishing place into gold won or lost and builds the hand-result frame for the
 * client. ScoreSeat maps place to stakes, scales them by base gold and multiplier, caps a loser's
 * payment at the seat's gold and derives the new level from the gold left. BuildResult then packs
 * the seat and that score into a frame through wire::BuildHandResult.
 */
#include "server/scoring.h"

#include <QString>
#include <algorithm>

namespace tableserver {
namespace {

int Stakes(int place) {
    switch (place) {
        case 1:
            return 2;
        case 2:
            return 1;
        case 3:
            return -1;
        case 4:
            return -2;
        default:
            // Any place outside 1..4 costs one stake, including 0 for a seat that was never
            // placed.
            return -1;  // gave up
    }
}

}  // namespace

std::uint8_t LevelOf(std::uint64_t gold) {
    // For example, 12000 gold gives 1 + 2 = 3; 195000 gold or more clamps to 40, and no gold gives
    // 1.
    return std::uint8_t(std::clamp<std::uint64_t>(1 + gold / 5000, 1, 40));
}

std::string LevelTitle(std::uint8_t level) {
    static const QString digits = QStringLiteral("一二三四五六七八九");
    // Builds the numeral from tens and units: 10 gives 十, 15 gives 十五, 23 gives 二十三, 40 gives 四十.
    const int tens = level / 10;
    const int units = level % 10;
    QString number;
    if (tens > 1) number += digits[tens - 1];
    if (tens > 0) number += QStringLiteral("十");
    if (units > 0) number += digits[units - 1];
    return wire::gbk(QStringLiteral("第") + number + QStringLiteral("级"));
}

SeatScore ScoreSeat(const Seat& seat, std::int32_t baseGold, std::uint16_t multiplier) {
    const int stakes = Stakes(seat.place);
    SeatScore score;
    score.won = stakes > 0;
    // For example, place 4 with base 100 and multiplier 3 gives 2 * 100 * 3 = 600.
    score.amount = std::uint64_t(std::abs(stakes)) * std::uint64_t(baseGold) * multiplier;
    if (score.won) {
        score.paid = score.amount;
        score.goldAfter = seat.gold + score.paid;
    } else {
        // A loser with 450 gold facing 600 pays 450, ends at 0 and is marked capped.
        score.paid = std::min(score.amount, seat.gold);
        score.capped = score.paid < score.amount;
        score.goldAfter = seat.gold - score.paid;
    }
    score.level = LevelOf(score.goldAfter);
    return score;
}

state::Frame BuildResult(const Seat& seat, const SeatScore& score, std::int32_t baseGold) {
    // The subtotal sign uses 1 for a win and 2 for a loss, while the total and final signs use 1
    // and 0.
    const std::uint8_t sign = score.won ? 1 : 2;
    // The subtotal carries the uncapped amount; the total and final fields carry the gold actually
    // paid.
    return wire::BuildHandResult({.seat = seat.flag,
                                  .baseGold = baseGold,
                                  .currency = 1,
                                  .cardsHeld = CardWords(seat.hand),
                                  .place = std::uint8_t(seat.place),
                                  .totalSign = std::uint8_t(score.won ? 1 : 0),
                                  .totalAmount = score.paid,
                                  .finalSign = std::uint8_t(score.won ? 1 : 0),
                                  .finalAmount = score.paid,
                                  .level = score.level,
                                  .mengXuan = std::uint8_t(seat.declaredXuan ? 1 : 0),
                                  .mengChuai = std::uint8_t(seat.declaredChuai ? 1 : 0),
                                  .subtotalSign = sign,
                                  .subtotalAmount = score.amount,
                                  .capped = std::uint8_t(score.capped ? 1 : 0)});
}

}  // namespace tableserver

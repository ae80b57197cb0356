/*
 * Fills a player record from a frame at the offsets in player_info_bytes. Each text is read with
 * the frame_reader function for its encoding. The seven amounts and four counters are built by one
 * shared pass per byte index, running from most to least significant across all fields of a kind.
 * A failing byte therefore stops the decode with the earlier text fields already written.
 */
#include "dispatch/player_info.h"

#include <array>
#include <functional>
#include <utility>

#include "dispatch/frame_reader.h"

namespace dispatch {

void DecodePlayerInfo(state::PlayerInfo& record, const state::Frame& message) {
    namespace b = player_info_bytes;

    record.account = AccountText(message, b::Account, b::AccountWidth);
    record.nickname = MixedGbkText(message, b::Nickname, b::NicknameWidth);
    record.face = OneBytePerCharText(message, b::Face, b::FaceWidth);
    // An empty face falls back to "m1", which AvatarIndex reads as index 0.
    if (record.face.isEmpty()) record.face = QStringLiteral("m1");
    record.sex = ReadByte(message, b::Sex);
    record.location = DoubleByteText(message, b::Location, b::LocationWidth);

    // The amounts are built side by side, one byte of each at a time, most significant first.
    const std::array<std::pair<std::reference_wrapper<double>, std::size_t>, 7> amounts{{
        {record.points, b::Points},
        {record.credit, b::Credit},
        {record.gold, b::Gold},
        {record.spareAmounts[0], b::FirstSpare},
        {record.spareAmounts[1], b::OtherSpares},
        {record.spareAmounts[2], b::OtherSpares + 8},
        {record.spareAmounts[3], b::OtherSpares + 16},
    }};
    // Fields are zeroed first because the loop below adds into them.
    for (const auto& [amount, offset] : amounts) amount.get() = 0;
    // Index i runs from 7 down to 0, so byte offset+7 is most significant (little-endian), as in
    // ReadAmount. Amounts get no range test.
    for (std::size_t i = 8; i-- > 0;) {
        for (const auto& [amount, offset] : amounts) {
            amount.get() = amount.get() * 256 + ReadByte(message, offset + i);
        }
    }

    record.levelTitle = DoubleByteText(message, b::LevelTitle, b::LevelTitleWidth);

    // The counters likewise; an overflow leaves them partly built.
    const std::array<std::pair<std::reference_wrapper<std::int32_t>, std::size_t>, 4> counters{{
        {record.logins, b::Logins},
        {record.drops, b::Drops},
        {record.wins, b::Wins},
        {record.losses, b::Losses},
    }};
    for (const auto& [counter, offset] : counters) counter.get() = 0;
    for (std::size_t i = 4; i-- > 0;) {
        for (const auto& [counter, offset] : counters) {
            // ShiftInByte fails when a counter's byte at offset+3 is 0x80 or more, which is the
            // first step, before any lower byte is read.
            counter.get() = ShiftInByte(counter.get(), ReadByte(message, offset + i));
        }
    }

    record.tag = DoubleByteText(message, b::Tag, b::TagWidth);
    record.voiceCode = OneBytePerCharText(message, b::VoiceCode, b::VoiceCodeWidth);
    record.voiceId = OneBytePerCharText(message, b::VoiceId, b::VoiceIdWidth);
    // The last spare amount is read on its own, with the same byte order as the interleaved ones.
    record.lastSpareAmount = ReadAmount(message, b::LastSpare);
}

}  // namespace dispatch

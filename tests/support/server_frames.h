#pragma once

// The frame builder lives with the table server, which speaks the same frames; tests reach it
// under the test support's name.
#include <cstdint>

#include "server/server_frames.h"

namespace support {
using namespace tableserver::wire;

// A seat's result frame of a plain hand at a base of 100: first place and `amount` won, or
// last place and `amount` lost.
inline state::Frame PlainHandResult(std::uint8_t seat, bool won, std::uint64_t amount) {
    return BuildHandResult({.seat = seat,
                            .baseGold = 100,
                            .place = std::uint8_t(won ? 1 : 4),
                            .totalSign = std::uint8_t(won ? 1 : 0),
                            .totalAmount = amount,
                            .finalSign = std::uint8_t(won ? 1 : 0),
                            .finalAmount = amount});
}
}  // namespace support

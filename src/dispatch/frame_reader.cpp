/*
 * Reads typed fields from a server frame: single bytes, signed big- and little-endian integers, a
 * 64-bit amount, and texts in fixed-width windows. Each reader checks its window with FrameFields
 * before it touches any byte. The integer readers turn a result outside the signed range into the
 * overflow failure instead of letting it wrap. The text readers either reuse ZeroEndedBytes or
 * walk the window themselves, and pass each character's one or two bytes through decode.
 */
#include "dispatch/frame_reader.h"

#include <limits>
#include <string>

#include "platform/runtime/failure.h"
#include "platform/text/gbk.h"

namespace dispatch {
namespace {

using state::FrameFields;

// Raises the platform's overflow failure; it is noreturn, so callers need no value after it.
[[noreturn]] void overflow() {
    platform::fail(platform::RuntimeFailure::Kind::Overflow, "Overflow");
}

// Puts the raw bytes into one std::string so that both bytes of a double-byte character are
// decoded together as GBK.
QString decode(std::initializer_list<std::uint8_t> bytes) {
    std::string raw;
    for (const std::uint8_t b : bytes) raw.push_back(static_cast<char>(b));
    return platform::decodeGbk(raw);
}

}  // namespace

std::uint8_t ReadByte(const state::Frame& message, std::size_t offset) {
    return FrameFields::u8(message, offset);
}

std::int32_t ShiftInByte(std::int32_t value, std::uint8_t byte) {
    // Widening to 64 bits lets the range test see the true result; e.g. value 0x00800000 with byte
    // 0 gives 2147483648, above INT32_MAX, so it fails.
    const std::int64_t next = std::int64_t{value} * 256 + byte;
    if (next > std::numeric_limits<std::int32_t>::max() ||
        next < std::numeric_limits<std::int32_t>::min()) {
        overflow();
    }
    return static_cast<std::int32_t>(next);
}

std::int16_t ReadInt16BE(const state::Frame& message, std::size_t offset) {
    const std::uint16_t raw = FrameFields::u16be(message, offset);
    // Raw values 0x8000 to 0xFFFF would turn negative in the cast, so they fail and the result
    // stays within 0 to 32767.
    if (raw > 0x7FFF) overflow();
    return static_cast<std::int16_t>(raw);
}

std::int32_t ReadInt32BE(const state::Frame& message, std::size_t offset) {
    const std::uint32_t raw = FrameFields::u32be(message, offset);
    if (raw > 0x7FFFFFFF) overflow();
    return static_cast<std::int32_t>(raw);
}

std::int32_t ReadInt32LE(const state::Frame& message, std::size_t offset) {
    FrameFields::check(offset, 4);
    std::int32_t value = 0;
    // Walks from offset+3 down to offset, so the highest address is most significant; bytes 01 00
    // 00 00 give 1.
    for (std::size_t i = 4; i-- > 0;) value = ShiftInByte(value, message[offset + i]);
    return value;
}

double ReadAmount(const state::Frame& message, std::size_t offset) {
    FrameFields::check(offset, 8);
    double value = 0;
    // Same byte order as ReadInt32LE but in double with no range test, so sums above 2^53 lose
    // their low bits.
    for (std::size_t i = 8; i-- > 0;) value = value * 256 + message[offset + i];
    return value;
}

std::string ZeroEndedBytes(const state::Frame& message, std::size_t offset, std::size_t width) {
    FrameFields::check(offset, width);
    std::string bytes;
    // Stops at the first zero byte or at the window's end; a width of 0 gives an empty string.
    for (std::size_t p = offset; p < offset + width && message[p] != 0; ++p) {
        bytes.push_back(static_cast<char>(message[p]));
    }
    return bytes;
}

QString AccountText(const state::Frame& message, std::size_t offset, std::size_t width) {
    return platform::decodeGbkIdentifier(ZeroEndedBytes(message, offset, width));
}

QString OneBytePerCharText(const state::Frame& message, std::size_t offset, std::size_t width) {
    QString text;
    // Each byte is decoded alone, so a byte of 0x80 or more never pairs with its neighbour.
    for (const char byte : ZeroEndedBytes(message, offset, width)) {
        text += decode({static_cast<std::uint8_t>(byte)});
    }
    return text;
}

namespace {

QString mixedGbk(const state::Frame& message, std::size_t offset, std::size_t width,
                 bool lastLeadTakesNextByte) {
    // The overrunning form checks one extra byte, so reading message[p + 1] at the last position
    // stays inside the frame.
    FrameFields::check(offset, width + (lastLeadTakesNextByte ? 1 : 0));
    const std::size_t last = offset + width - 1;
    QString text;
    std::size_t p = offset;
    // The width test matters because last = offset + width - 1 would wrap for width 0. Only a lead
    // byte is tested for zero; a trail byte of zero still joins its pair.
    while (width > 0 && p <= last && message[p] != 0) {
        // Bytes below 0x80 are one character; e.g. window bytes 41 B0 A1 give "A" and then the
        // pair B0 A1.
        if (message[p] < 0x80 || (p == last && !lastLeadTakesNextByte)) {
            text += decode({message[p]});
            p += 1;
        } else {
            // A pair that starts at last - 1 takes the last byte, so p can pass last by at most
            // one.
            text += decode({message[p], message[p + 1]});
            p += 2;
        }
    }
    return text;
}

}  // namespace

QString MixedGbkText(const state::Frame& message, std::size_t offset, std::size_t width) {
    return mixedGbk(message, offset, width, false);
}

QString MixedGbkTextOverrunning(const state::Frame& message, std::size_t offset,
                                std::size_t width) {
    return mixedGbk(message, offset, width, true);
}

QString DoubleByteText(const state::Frame& message, std::size_t offset, std::size_t width) {
    FrameFields::check(offset, width);
    QString text;
    // Steps in whole pairs only; an odd width leaves its final byte unread, e.g. width 5 reads
    // pairs at +0 and +2.
    for (std::size_t p = offset; p + 1 < offset + width && message[p] != 0; p += 2) {
        text += decode({message[p], message[p + 1]});
    }
    return text;
}

}  // namespace dispatch

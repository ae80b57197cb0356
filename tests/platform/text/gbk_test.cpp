/*
 * Checks GBK conversion in both directions. UTF-8 text must round-trip through its GBK bytes.
 * Characters GBK cannot hold become '?'. Invalid bytes become U+FFFD without swallowing what
 * follows, and decoding stays inside the given view. It also checks each character's GBK code,
 * single-byte flag and display width. Last, it checks that the identifier decoder reads every
 * distinct byte string as distinct text. PrintTo overloads let gtest name failing cases by their
 * bytes or names.
 */
#include "platform/text/gbk.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <set>
#include <string>

#include "platform/text/display_width.h"

namespace platform {
namespace {

// Test names carry the case: letters and digits as they are, every other byte as %XX.
void printCaseName(std::string_view bytes, std::ostream* os) {
    // Each other byte is written as its high and low nibble, so 0xD6 prints "%D6" and a blank
    // prints "%20".
    static const char* const kHex = "0123456789ABCDEF";
    for (unsigned char byte : bytes) {
        // The byte is unsigned char, so isalnum receives 0..255 as it requires and never a
        // negative char.
        if (std::isalnum(byte))
            *os << static_cast<char>(byte);
        else
            *os << '%' << kHex[byte >> 4] << kHex[byte & 15];
    }
}

// name becomes the test name suffix; utf8 is the source text and gbk the exact bytes it must
// encode to.
struct RoundTrip {
    std::string name;
    std::string utf8;
    std::string gbk;
};

void PrintTo(const RoundTrip& c, std::ostream* os) {
    printCaseName(c.gbk, os);
}

class GbkRoundTrip : public testing::TestWithParam<RoundTrip> {};

TEST_P(GbkRoundTrip, EncodesToTheGbkBytesAndDecodesBack) {
    // The size is passed explicitly so the EmbeddedNul case keeps all three bytes instead of
    // stopping at the NUL.
    const QString text = QString::fromUtf8(GetParam().utf8.data(), GetParam().utf8.size());
    EXPECT_EQ(encodeGbk(text), GetParam().gbk);
    EXPECT_EQ(decodeGbk(GetParam().gbk), text);
}

// The 0x81 cases have trail bytes 0x5C and 0x5D, so decoding must pair them with their lead rather
// than read them as '\\' and ']'.
INSTANTIATE_TEST_SUITE_P(
    MixedLatinAndChinese, GbkRoundTrip,
    testing::Values(RoundTrip{"Empty", "", ""}, RoundTrip{"LatinAndDigits", "abc 123", "abc 123"},
                    RoundTrip{"Chinese", "中文", "\xD6\xD0\xCE\xC4"},
                    RoundTrip{"Interleaved", "Ab中1文z",
                              "Ab\xD6\xD0"
                              "1\xCE\xC4z"},
                    RoundTrip{"FullWidthPunctuation", "，。！", "\xA3\xAC\xA1\xA3\xA3\xA1"},
                    RoundTrip{"EuroSign", "€", "\x80"},
                    RoundTrip{"EmbeddedNul", std::string("a\0b", 3), std::string("a\0b", 3)},
                    // trail bytes that look like "\\" and "]"
                    RoundTrip{"TrailBytesLikeBackslashAndBracket", "乗]乚\\",
                              "\x81\x5C]\x81\x5D\\"}),
    [](const testing::TestParamInfo<RoundTrip>& info) { return info.param.name; });

// Text of ASCII only is read without the converter: it must read as the converter reads it,
// alone and beside a character the converter reads.
TEST(GbkDecoding, AsciiBytesAreTheirOwnCharacters) {
    std::string bytes;
    QString text;
    // Covers every byte 0x00..0x7F, NUL included, once alone and once inside one growing string.
    for (char16_t unit = 0; unit < 0x80; ++unit) {
        bytes += static_cast<char>(unit);
        text += QChar(unit);
        EXPECT_EQ(decodeGbk(std::string(1, static_cast<char>(unit))), QString(QChar(unit)));
    }
    EXPECT_EQ(decodeGbk(bytes), text);
    // The appended 中 sends the whole text through the converter, so the ASCII prefix must read
    // identically on both paths.
    EXPECT_EQ(decodeGbk(bytes + "\xD6\xD0"), text + QString::fromUtf8("中"));
}

TEST(GbkEncoding, CharactersGbkCannotHoldBecomeQuestionMarks) {
    EXPECT_EQ(encodeGbk(QString::fromUtf8("a｡b")), "a?b");     // half-width katakana
    // 😀 is a surrogate pair, two QChar units, yet it must encode to a single '?'.
    EXPECT_EQ(encodeGbk(QString::fromUtf8("x😀y")), "x?y");     // beyond 16 bits: one '?'
    EXPECT_EQ(encodeGbk(QString(QChar(0xD800)) + "z"), "?z");  // lone surrogate
}

// expectedUtf8 is a C string, so no case here may expect an embedded NUL.
struct InvalidBytes {
    std::string bytes;
    const char* expectedUtf8;
};

void PrintTo(const InvalidBytes& c, std::ostream* os) {
    printCaseName(c.bytes, os);
}

class GbkDecodingOfInvalidBytes : public testing::TestWithParam<InvalidBytes> {};

TEST_P(GbkDecodingOfInvalidBytes, GiveReplacementCharactersAndKeepWhatFollows) {
    EXPECT_EQ(decodeGbk(GetParam().bytes), QString::fromUtf8(GetParam().expectedUtf8));
}

// A blank and 0x7F can never be trail bytes, so they survive a lead byte before them.
INSTANTIATE_TEST_SUITE_P(Table, GbkDecodingOfInvalidBytes,
                         testing::Values(InvalidBytes{"\xFF", "\uFFFD"},
                                         InvalidBytes{"ab\xD6", "ab\uFFFD"},
                                         InvalidBytes{"\xD6 \xD6\xD0", "\uFFFD 中"},
                                         InvalidBytes{"\x81\x7F!", "\uFFFD\x7F!"},
                                         InvalidBytes{"\xFF\xFF\xFF", "\uFFFD\uFFFD\uFFFD"}));

TEST(GbkDecoding, ReadsNothingPastTheGivenBytes) {
    const std::string buffer = "\xD6\xD0\xCE\xC4";
    // The view holds D6 D0 CE; the trail C4 sits in the buffer just past it, so CE must read as
    // U+FFFD.
    EXPECT_EQ(decodeGbk(std::string_view(buffer).substr(0, 3)), QString::fromUtf8("中\uFFFD"));
}

TEST(GbkDecoding, HandlesTextLongerThanOneConversionChunk) {
    std::string bytes;
    QString expected;
    // The pattern repeats 中, x, 0xFF 1000 times: 4000 bytes, 3000 characters. Two-byte characters
    // and lone invalid bytes therefore land at varied offsets across any chunk boundary.
    for (int i = 0; i < 3000; ++i) {
        bytes += i % 3 == 0 ? std::string("\xD6\xD0") : std::string(i % 3 == 1 ? "x" : "\xFF");
        expected += i % 3 == 0 ? QString::fromUtf8("中") : (i % 3 == 1 ? QString("x") : "\uFFFD");
    }
    EXPECT_EQ(decodeGbk(bytes), expected);
}

// code holds the two GBK bytes as a signed 16-bit value widened to int. For example, 0xD6D0 cast
// to short is −10544.
struct CharacterCase {
    const char* utf8;
    int code;
    bool singleByte;
};

void PrintTo(const CharacterCase& c, std::ostream* os) {
    *os << c.code;
}

class GbkCharacter : public testing::TestWithParam<CharacterCase> {};

TEST_P(GbkCharacter, HasTheCodeAndDisplayWidthOfItsGbkBytes) {
    // Only the first UTF-16 unit is taken; every case here is a single BMP character.
    const QChar ch = QString::fromUtf8(GetParam().utf8).at(0);
    EXPECT_EQ(gbkCode(ch), GetParam().code);
    EXPECT_EQ(isSingleByteGbk(ch), GetParam().singleByte);
    // Width follows the byte count, so ｡, encoded as the one byte '?', is width 1.
    EXPECT_EQ(displayWidth(ch), GetParam().singleByte ? 1 : 2);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GbkCharacter,
    testing::Values(CharacterCase{"A", 65, true}, CharacterCase{"z", 122, true},
                    CharacterCase{"0", 48, true}, CharacterCase{"9", 57, true},
                    CharacterCase{" ", 32, true}, CharacterCase{"€", 128, true},
                    CharacterCase{"中", static_cast<short>(0xD6D0), false},
                    CharacterCase{"文", static_cast<short>(0xCEC4), false},
                    CharacterCase{"，", static_cast<short>(0xA3AC), false},
                    CharacterCase{"　", static_cast<short>(0xA1A1), false},  // ideographic space
                    CharacterCase{"Ａ", static_cast<short>(0xA3C1), false},
                    CharacterCase{"｡", '?', true}));  // not in GBK: counts as its '?'

TEST(GbkDisplayWidth, OfATextSumsItsCharacters) {
    EXPECT_EQ(displayWidth(QString()), 0);
    EXPECT_EQ(displayWidth(QString::fromUtf8("ab12")), 4);
    // 出, 牌 and ！ are two bytes each (6) plus o and k (2), giving 8.
    EXPECT_EQ(displayWidth(QString::fromUtf8("出牌！ok")), 8);
}

// Names are matched by their text, so the text must tell every byte string apart: every one-
// and two-byte string, and each with a byte after it, reads differently from all the others.
TEST(GbkIdentifiers, DifferentBytesAlwaysReadAsDifferentText) {
    std::set<QString> seen;
    std::size_t strings = 0;
    // strings counts every call, so a duplicate shows as seen.size() falling short of it.
    auto read = [&](const std::string& bytes) {
        ++strings;
        // The failing bytes are printed as Latin-1 so each byte shows as one unit.
        EXPECT_TRUE(seen.insert(decodeGbkIdentifier(bytes)).second) << testing::PrintToString(
            QString::fromLatin1(bytes.data(), qsizetype(bytes.size())).toStdU16String());
    };
    for (int lead = 0; lead < 256; ++lead) {
        read(std::string(1, char(lead)));
        for (int trail = 0; trail < 256; ++trail) read({char(lead), char(trail)});
    }
    // Leads 0x80..0xFF, trail 0xA1, then 'x' check that a following byte still keeps the results
    // apart. In total 256 + 65536 + 128 = 65920 strings.
    for (int lead = 0x80; lead < 256; ++lead) read({char(lead), char(0xA1), 'x'});
    EXPECT_EQ(seen.size(), strings);
}

struct IdentifierCase {
    const char* name;
    std::string bytes;
    std::u16string text;
};

void PrintTo(const IdentifierCase& c, std::ostream* os) {
    *os << c.name;
}

class GbkIdentifier : public testing::TestWithParam<IdentifierCase> {};

TEST_P(GbkIdentifier, ReadsWholeCharactersAsThemselvesAndOtherBytesApart) {
    EXPECT_EQ(decodeGbkIdentifier(GetParam().bytes), QString::fromStdU16String(GetParam().text));
}

// A byte that is not part of a whole character reads as U+F700 plus the byte: a trailing 0xD5
// becomes U+F7D5, and each 0xFF becomes U+F7FF. In LeadByteBeforeADigit, '0' is not a trail, so
// 0xD5 stands alone.
INSTANTIATE_TEST_SUITE_P(
    Table, GbkIdentifier,
    testing::Values(IdentifierCase{"Ascii", "player1", u"player1"},
                    IdentifierCase{"ChineseName", "\xD5\xC5\xC8\xFD", u"张三"},
                    IdentifierCase{"LastByteDiffers", "\xD5\xC5\xC8\xFC", u"张赛"},
                    IdentifierCase{"Mixed",
                                   "a\xB0\xA1"
                                   "1",
                                   u"a啊1"},
                    IdentifierCase{"Euro", "\x80", u"€"},
                    IdentifierCase{"LeadByteAtTheEnd", "ab\xD5", u"ab\uF7D5"},
                    IdentifierCase{"LeadByteBeforeADigit",
                                   "\xD5"
                                   "0",
                                   u"\uF7D5"
                                   u"0"},
                    IdentifierCase{"NoGbkByte", "\xFF\xFF", u"\uF7FF\uF7FF"},
                    IdentifierCase{"ZeroKept", std::string("\0a", 2), std::u16string(u"\0a", 2)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform

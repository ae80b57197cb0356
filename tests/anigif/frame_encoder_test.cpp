/*
 * Tests that FrameToGifFile writes one strip frame as a complete GIF89a file. Each test builds a
 * one-frame GIF with stripOf, loads it into an AniGifState and encodes frame 1. The first tests
 * check exact bytes; the parameterised test decodes the output with PictureFromBytes and compares
 * every pixel with the strip's palette colour. The offsets assume a 256-entry global table, so the
 * image descriptor starts at byte 781 when no extension comes before it.
 */
#include <gtest/gtest.h>

#include <random>

#include "anigif/frame_encoder.h"
#include "anigif/frame_strip.h"
#include "gif_builder.h"
#include "load_helpers.h"

namespace anigif_test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A strip of one frame holding the given indices, with a palette of `colours` entries.
anigif::AniGifState stripOf(int w, int h, const std::vector<std::uint8_t>& indices, int colours,
                            bool transparent = false, int transIndex = 0) {
    GifPlan plan;
    plan.screenWidth = w;
    plan.screenHeight = h;
    plan.globalTable = paletteOf(colours);
    FrameSpec f;
    f.width = w;
    f.height = h;
    f.indices = indices;
    f.transparent = transparent;
    f.transIndex = transIndex;
    plan.frames = {f};
    anigif::AniGifState s;
    // A failed load is recorded as a test failure, but the state is still returned and the caller
    // goes on with it.
    EXPECT_TRUE(loadState(s, buildGif(plan)));
    return s;
}

// The data sub-blocks after the image descriptor, joined.
Bytes codeStream(const Bytes& file, std::size_t dataStart) {
    Bytes codes;
    // Each sub-block is a length byte followed by that many bytes, and a zero length ends the
    // stream: {2, a, b, 1, c, 0} gives {a, b, c}.
    std::size_t at = dataStart;
    while (file[at] != 0) {
        codes.insert(codes.end(), file.begin() + at + 1, file.begin() + at + 1 + file[at]);
        at += file[at] + 1;
    }
    return codes;
}

TEST(FrameEncoder, OnePixelIsClearPixelEndInNineBits) {
    const anigif::AniGifState s = stripOf(1, 1, {5}, 8);
    const Bytes file = anigif::FrameToGifFile(s, 1);
    // 781 is the 6-byte header, the 7-byte screen descriptor and 256 × 3 table bytes; 11 is the
    // 10-byte image descriptor plus the minimum code size; 5 is one sub-block of 4 bytes; 2 is the
    // block terminator and the 0x3B trailer.
    ASSERT_EQ(file.size(), 781u + 11 + 5 + 2);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 6), Bytes({'G', 'I', 'F', '8', '9', 'a'}));
    // The global table flag is set with size field 7, so the table has 2^(7+1) = 256 entries even
    // for an 8-colour palette.
    EXPECT_EQ(file[10], 0x87);
    EXPECT_EQ(file[781], 0x2C);
    // A minimum code size of 8 puts clear at 256 and end at 257, and codes start at 9 bits.
    EXPECT_EQ(file[791], 8);
    // 256 | 5 << 9 | 257 << 18 in 27 bits, one sub-block of 4 bytes.
    const std::uint32_t bits = 256u | (5u << 9) | (257u << 18);
    EXPECT_EQ(Bytes(file.begin() + 792, file.end()),
              Bytes({4, std::uint8_t(bits), std::uint8_t(bits >> 8), std::uint8_t(bits >> 16),
                     std::uint8_t(bits >> 24), 0x00, 0x3B}));
}

TEST(FrameEncoder, TransparentFrameCarriesTheExtensionAndPaletteIsPadded) {
    const anigif::AniGifState s = stripOf(4, 4, std::vector<std::uint8_t>(16, 1), 16, true, 3);
    const Bytes file = anigif::FrameToGifFile(s, 1);
    // The graphic control extension comes before the image descriptor: flag 0x01 marks
    // transparency, the delay is 0 and the transparent index is 3.
    EXPECT_EQ(Bytes(file.begin() + 781, file.begin() + 789),
              Bytes({0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, 3, 0x00}));
    // 13 + 3 × 15 is where the last of the 16 colours starts, and +2 is its third byte.
    EXPECT_EQ(file[13 + 3 * 15 + 2], std::uint8_t(paletteOf(16)[15]));
    // Entries 16 to 255 pad the table with zeros.
    for (int i = 13 + 3 * 16; i < 781; ++i) ASSERT_EQ(file[std::size_t(i)], 0) << i;
}

// 4096 pixels of one index: each string one pixel longer, about 90 codes.
TEST(FrameEncoder, OneIndexRunGrowsStrings) {
    const anigif::AniGifState s = stripOf(64, 64, std::vector<std::uint8_t>(4096, 2), 4);
    const Bytes file = anigif::FrameToGifFile(s, 1);
    // 792 is the first sub-block's length byte, since no extension comes before the descriptor
    // here. New codes 258 to 347 stay below 512, so all 93 codes are 9 bits wide and round up to
    // 105 bytes.
    const Bytes codes = codeStream(file, 792);
    // 91 string codes (1 + 2 + ... + 90 = 4095 pixels, then the last one) + clear + end.
    EXPECT_EQ(codes.size(), (93u * 9 + 7) / 8);
}

struct RoundTrip {
    const char* name;
    int w, h, colours;
    bool noise;
};

class EncoderRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

// Qt reads back exactly the strip's indices: code widths grow and the dictionary is cleared
// where code 4096 would be assigned; sub-blocks carry 254 bytes.
TEST_P(EncoderRoundTrip, QtDecodesTheStripsPixels) {
    const RoundTrip c = GetParam();
    // A fixed seed keeps the noise cases the same on every run.
    std::mt19937 random(3);
    std::vector<std::uint8_t> indices(std::size_t(c.w * c.h));
    for (std::size_t i = 0; i < indices.size(); ++i) {
        indices[i] = std::uint8_t(c.noise ? random() % c.colours : (i / 7 + i % 5) % c.colours);
    }
    const anigif::AniGifState s = stripOf(c.w, c.h, indices, c.colours);
    const Bytes file = anigif::FrameToGifFile(s, 1);
    // Every sub-block but the last must be full at 254 bytes. file[at + file[at] + 1] is the next
    // length byte, which is zero after the last sub-block.
    for (std::size_t at = 792; file[at] != 0; at += file[at] + 1) {
        if (file[at + file[at] + 1] != 0) {
            ASSERT_EQ(file[at], 254);
        }
    }
    const QImage decoded = anigif::PictureFromBytes(file).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(decoded.size(), QSize(c.w, c.h));
    const anigif::GifPalette& palette = s.gif.palettes[0];
    for (int y = 0; y < c.h; ++y) {
        for (int x = 0; x < c.w; ++x) {
            // Alpha is masked off, so only the RGB of the decoded pixel is compared with the
            // palette colour of the strip's own index.
            ASSERT_EQ(decoded.pixel(x, y) & 0xFFFFFF,
                      palette[s.m_Strip.image.constScanLine(y)[x]])
                << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, EncoderRoundTrip,
                         ::testing::Values(RoundTrip{"Pattern", 37, 23, 16, false},
                                           RoundTrip{"NoiseFillsTheDictionary", 200, 150, 256, true},
                                           RoundTrip{"TwoColourNoise", 300, 200, 2, true},
                                           RoundTrip{"WideCodesPattern", 320, 240, 64, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace anigif_test

/*
 * Turns an image into GIF89a bytes, or into JPEG bytes through Qt's image writer; an empty vector
 * means the input was refused or the write failed. The indexed encoder checks the image, then
 * writes the header and screen size, a global colour table padded to a power of two, and a
 * transparency control block when one index is transparent. After one image descriptor covering
 * the whole picture come the LZW codes, cut into length-prefixed sub-blocks. The QImage overload
 * converts through toIndexedImage first.
 */
#include "resources/encoding/gif_encoder.h"

#include <QBuffer>
#include <QImageWriter>
#include <algorithm>

#include "resources/encoding/lzw_encoder.h"

namespace resources {
namespace {

constexpr int kSubBlockSize = 255;

void putWord(std::vector<uint8_t>& out, int value) {
    out.push_back(uint8_t(value & 0xff));
    out.push_back(uint8_t((value >> 8) & 0xff));
}

// Bits per palette index: the table holds 2^bits entries, at least two.
int paletteBits(size_t paletteSize) {
    // Worked values: a palette of 5 colours gives 3 bits (8 entries); a palette of 1 or 2 gives 1
    // bit (2 entries).
    int bits = 1;
    while ((size_t(1) << bits) < paletteSize) ++bits;
    return bits;
}

}  // namespace

std::vector<uint8_t> encodeGif(const IndexedImage& image) {
    // The sizes must fit the 16-bit words written below, the palette must hold 1 to 256 colours,
    // and there must be exactly one index per pixel.
    if (image.width <= 0 || image.height <= 0 || image.width > 0xffff || image.height > 0xffff ||
        image.palette.empty() || image.palette.size() > 256 ||
        image.indices.size() != size_t(image.width) * size_t(image.height))
        return {};
    const int bits = paletteBits(image.palette.size());

    std::vector<uint8_t> out{'G', 'I', 'F', '8', '9', 'a'};
    putWord(out, image.width);
    putWord(out, image.height);
    // The low three bits hold bits-1, so the table holds 2^bits entries; 7 in bits 4 to 6 declares
    // 8 bits per colour channel.
    out.push_back(uint8_t(0x80 | (7 << 4) | (bits - 1)));  // global table, 8-bit colour source
    out.push_back(0);                                      // background colour index
    out.push_back(0);                                      // square pixels
    // Entries past the palette are written black, so a 5-colour palette writes 8 entries with the
    // last three black.
    for (size_t i = 0; i < (size_t(1) << bits); ++i) {
        const QRgb colour = i < image.palette.size() ? image.palette[i] : qRgb(0, 0, 0);
        out.push_back(uint8_t(qRed(colour)));
        out.push_back(uint8_t(qGreen(colour)));
        out.push_back(uint8_t(qBlue(colour)));
    }
    if (image.transparentIndex) {
        // Graphic control extension: flag 0x01 marks the given index as transparent, with no
        // delay.
        const uint8_t control[] = {0x21, 0xf9, 0x04, 0x01, 0x00, 0x00, *image.transparentIndex, 0};
        out.insert(out.end(), std::begin(control), std::end(control));
    }
    // Image descriptor at position 0,0 with the full logical size.
    out.push_back(0x2c);
    putWord(out, 0);
    putWord(out, 0);
    putWord(out, image.width);
    putWord(out, image.height);
    out.push_back(0);  // no local table, not interlaced

    // GIF does not allow an LZW minimum code size below 2, so a 1-bit palette still codes with 2.
    const int minCodeSize = std::max(2, bits);
    out.push_back(uint8_t(minCodeSize));
    const std::vector<uint8_t> codes = lzwEncode(image.indices, minCodeSize);
    // Each sub-block carries at most 255 bytes behind its length byte; 600 bytes of codes become
    // blocks of 255, 255 and 90.
    for (size_t at = 0; at < codes.size(); at += kSubBlockSize) {
        const size_t length = std::min<size_t>(kSubBlockSize, codes.size() - at);
        out.push_back(uint8_t(length));
        out.insert(out.end(), codes.begin() + long(at), codes.begin() + long(at + length));
    }
    out.push_back(0);     // end of the image data
    out.push_back(0x3b);  // trailer
    return out;
}

std::vector<uint8_t> encodeGif(const QImage& image) {
    if (image.isNull()) return {};
    return encodeGif(toIndexedImage(image));
}

std::vector<uint8_t> encodeJpeg(const QImage& image, int quality) {
    if (image.isNull()) return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpg");
    writer.setQuality(quality);
    // The image is converted to RGB32 before writing, and a failed write gives an empty result
    // rather than partial bytes.
    if (!writer.write(image.convertToFormat(QImage::Format_RGB32))) return {};
    return {bytes.begin(), bytes.end()};
}

}  // namespace resources

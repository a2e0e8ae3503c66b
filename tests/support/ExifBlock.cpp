// SPDX-License-Identifier: GPL-3.0-or-later
// EXIF blocks and JPEG files with an APP1 marker, built byte by byte.

#include "support/ExifBlock.h"

#include "support/TestPictures.h"

#include <stdexcept>

namespace {

// Builds EXIF payloads in memory and splices them into JPEG files. The writer appends integers to
// one byte string in the byte order it was made with, and ExifBlock drives it strictly front to
// back, so an offset has to be computed before the bytes it points at exist. The tagged-picture
// helper wraps such a block in an APP1 marker inside a freshly encoded test picture.
class CTiffWriter {
public:
    explicit CTiffWriter(bool bigEndian) : m_bBig(bigEndian) {}

    void Put16(std::uint32_t v) { Put(v, 2); }
    void Put32(std::uint32_t v) { Put(v, 4); }
    // Entries go out in the order given and unchecked, so a caller can describe a malformed
    // directory.
    void PutIfd(const std::vector<ExifField>& fields, std::uint32_t next) {
        Put16(static_cast<std::uint32_t>(fields.size()));
        for (const ExifField& f : fields) {
            Put16(f.tag);
            Put16(f.type);
            Put32(f.count);
            // A SHORT value is left-justified in the entry's four bytes.
            if (f.type == 3) {
                Put16(f.value);
                Put16(0);
            } else {
                Put32(f.value);
            }
        }
        Put32(next);
    }
    const std::string& Bytes() const { return m_bytes; }

private:
    void Put(std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) {
            // For 0x0112 in two bytes the shifts are 8, 0 when big-endian (01 12) and 0, 8 when
            // little-endian (12 01).
            const int shift = m_bBig ? 8 * (n - 1 - i) : 8 * i;
            m_bytes.push_back(static_cast<char>((v >> shift) & 0xFF));
        }
    }

    bool m_bBig;
    std::string m_bytes;
};

std::uint32_t IfdSize(const std::vector<ExifField>& fields) {
    return static_cast<std::uint32_t>(2 + 12 * fields.size() + 4);
}

} // namespace

std::string ExifBlock(const std::vector<ExifField>& primary, bool bigEndian,
                      const std::vector<ExifField>& thumbnail) {
    CTiffWriter tiff(bigEndian);
    tiff.Put16(bigEndian ? 0x4D4D : 0x4949);
    tiff.Put16(42);
    tiff.Put32(8);
    // Offsets count from the TIFF header, not from "Exif"; one primary entry takes 18 bytes, which
    // puts IFD1 at 26.
    const std::uint32_t next = thumbnail.empty() ? 0 : 8 + IfdSize(primary);
    tiff.PutIfd(primary, next);
    if (!thumbnail.empty()) {
        tiff.PutIfd(thumbnail, 0);
    }
    // The explicit length keeps both NULs, where a plain C string would stop.
    return std::string("Exif\0\0", 6) + tiff.Bytes();
}

std::string OrientationBlock(int orientation, bool bigEndian) {
    return ExifBlock({{kOrientationTag, 3, 1, static_cast<std::uint32_t>(orientation)}}, bigEndian);
}

std::string WithApp1(const std::string& jpeg, const std::string& payload) {
    // The length field counts its own two bytes, so the largest payload is 65533.
    const std::size_t length = payload.size() + 2;
    if (jpeg.size() < 2 || length > 0xFFFF) {
        throw std::invalid_argument("no JPEG file, or a payload too long for one marker");
    }
    std::string segment = "\xFF\xE1";
    segment.push_back(static_cast<char>(length >> 8));
    segment.push_back(static_cast<char>(length & 0xFF));
    return jpeg.substr(0, 2) + segment + payload + jpeg.substr(2);
}

std::string EncodeTaggedJpeg(int width, int height, int orientation, int marker) {
    const std::string jpeg = EncodeTestJpeg(width, height, marker);
    return orientation == 0 ? jpeg : WithApp1(jpeg, OrientationBlock(orientation));
}

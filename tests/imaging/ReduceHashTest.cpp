// SPDX-License-Identifier: GPL-3.0-or-later
// Pins the exact indices of the colour reduction, so that faster forms of it stay bit for bit
// what it has always produced. The hashes were recorded from the reduction as it
// stood before its hot loop was tuned.
#include "imaging/PaletteBlock.h"
#include "imaging/Picture.h"
#include "imaging/PixelConvert.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Takes the running hash and returns the new one, so rows can be chained and give the same result
// as one continuous run of bytes. The multiplication wraps modulo 2^64 by design.
std::uint64_t Fnv1a(std::uint64_t hash, const std::uint8_t* p, int n) {
    for (int i = 0; i < n; ++i) {
        hash = (hash ^ p[i]) * 0x100000001b3ull;
    }
    return hash;
}
// The standard 64-bit FNV-1a starting value. The pinned hashes depend on it.
constexpr std::uint64_t kFnvStart = 0xcbf29ce484222325ull;

// A gradient with pseudo-random noise, strong enough to push components below 0 and above 255
// through the carried error, and with saturated corners.
std::uint8_t Component(int x, int y, int c, std::uint32_t& seed) {
    // The generator state is carried by reference and wraps at 32 bits, so the order of calls is
    // part of the test data: swapping the loops in Source would change every recorded hash.
    seed = seed * 1664525u + 1013904223u;
    // The top six bits give 0 to 63, hence noise from -32 to 31.
    const int noise = static_cast<int>(seed >> 26) - 32;
    const int base = c == 0 ? x * 7 : (c == 1 ? y * 5 : (x + y) * 3);
    // Ranges from -64 to 318 before clamping, which is what produces the runs of pure 0 and 255.
    const int v = (base % 320) - 32 + noise;
    return static_cast<std::uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

CImageBuffer Source(int w, int h, int format, std::uint32_t seed) {
    // An image rectangle inside a larger allocation, so offsets and strides matter.
    CImageBuffer buffer(CRect(0, 0, w + 3, h + 2));
    buffer.SetFormat(nullptr, format);
    buffer.Allocate();
    for (int y = 0; y < h + 2; ++y) {
        for (int x = 0; x < w + 3; ++x) {
            std::uint8_t* p = buffer.PixelAddress(x, y);
            // Three components are written whatever the format is, so only the three-byte formats
            // may be passed in.
            for (int c = 0; c < 3; ++c) {
                p[c] = Component(x, y, c, seed);
            }
        }
    }
    // Narrowed only after the fill, so the margin of two columns left, one right and one row above
    // and below holds noise as well. A reduction that strays outside the image reads plausible but
    // wrong pixels and changes the hash.
    buffer.m_rcImage = CRect(2, 1, 2 + w, 1 + h);
    return buffer;
}

enum class PaletteKind { Optimized, Random, Few };

// Only the optimized kind looks at the picture and the source; the other two restart from the same
// fixed seed and give identical colours on each call.
std::unique_ptr<LOGPALETTE256> Palette(PaletteKind kind, CPicture& picture,
                                       const CImageBuffer& source) {
    auto block = NewPaletteBlock();
    if (kind == PaletteKind::Optimized) {
        *block = *picture.BuildOptimizedPalette(source, 256);
        return block;
    }
    std::uint32_t seed = 99;
    for (auto& e : block->palPalEntry) {
        seed = seed * 1664525u + 1013904223u;
        // Uses the upper three bytes, as the low bits of such a generator repeat after short
        // periods.
        e = {static_cast<BYTE>(seed >> 24), static_cast<BYTE>(seed >> 16),
             static_cast<BYTE>(seed >> 8), 0};
    }
    if (kind == PaletteKind::Few) {
        // The other 251 entries keep their random colours, so a reduction that ignores the count
        // can pick one of them and fail the hash.
        block->palNumEntries = 5;
    }
    return block;
}

struct HashCase {
    int width, height, format;
    PaletteKind palette;
    std::uint64_t hash;
};

} // namespace

TEST(ReduceToPaletteHash, IndicesStayExactlyTheSame) {
    const HashCase cases[] = {
        {1, 1, PixelBGR24, PaletteKind::Random, 0xaf63e14c8601f50bull},
        {1, 37, PixelBGR24, PaletteKind::Random, 0xa90990c861d8f1dfull},
        {37, 1, PixelRGB24, PaletteKind::Random, 0x1da9a592c7ccc64aull},
        {2, 2, PixelRGB24, PaletteKind::Few, 0x4d25767f9dce13f5ull},
        {173, 61, PixelBGR24, PaletteKind::Random, 0xd809fe83a73d5bd4ull},
        {173, 61, PixelRGB24, PaletteKind::Optimized, 0x135c88d9c2875b27ull},
        {640, 479, PixelBGR24, PaletteKind::Optimized, 0x58d8eee925e0a8b5ull},
        {255, 3, PixelRGB24, PaletteKind::Few, 0xd16f7a1b156fe08ull},
        {1001, 333, PixelBGR24, PaletteKind::Random, 0xf0b6e8afe612d1a1ull},
    };
    for (const HashCase& c : cases) {
        // The seed depends on size alone: 173 x 61 gives 7 + 5363 + 61 = 5431. Both cases of that
        // size therefore share the same source bytes and differ in channel order and palette.
        CImageBuffer source = Source(c.width, c.height, c.format, 7u + c.width * 31u + c.height);
        CPicture picture;
        auto block = Palette(c.palette, picture, source);
        // Shares the source's coordinates, so its first pixel is at (2, 1) and not at the origin.
        CImageBuffer target(source.m_rcImage);
        target.SetFormat(&picture, PixelIndexed8);
        target.Allocate();
        ASSERT_TRUE(picture.ReduceToPalette(source, target, block.get()));
        std::uint64_t hash = kFnvStart;
        for (int y = 0; y < c.height; ++y) {
            // Hashes exactly one byte per pixel and skips the padding, whose content is not
            // defined: a row of 173 indices occupies 176 bytes.
            hash = Fnv1a(hash, target.PixelAddress(source.m_rcImage.left, source.m_rcImage.top + y),
                         c.width);
        }
        EXPECT_EQ(hash, c.hash) << c.width << " x " << c.height << std::hex << " 0x" << hash;
    }
}

TEST(DiffuseRunHash, IndicesStayExactlyTheSame) {
    struct RunCase {
        int count, format;
        std::uint64_t hash;
    };
    const RunCase cases[] = {{1, PixelBGR24, 0xaf63d44c8601def4ull},
                             {2, PixelRGB24, 0x8ad3c07b553fe05ull},
                             {4099, PixelBGR24, 0x38208efd2c0d98dull}};
    CPicture picture;
    for (const RunCase& c : cases) {
        CImageBuffer source = Source(c.count, 1, c.format, 5u + c.count);
        auto block = Palette(PaletteKind::Random, picture, source);
        std::vector<RGBQUAD> table(256);
        for (int i = 0; i < 256; ++i) {
            const PALETTEENTRY& e = block->palPalEntry[i];
            // DiffuseRun takes its colours blue first, unlike the palette block, so the entries
            // are reordered here.
            table[i] = {e.peBlue, e.peGreen, e.peRed, 0};
        }
        // Holds exactly one index per pixel, with no room for a run that writes past its count.
        std::vector<std::uint8_t> out(c.count);
        // The last argument tells the run whether the source bytes start with blue; it has to
        // agree with the format given to Source.
        DiffuseRun(source.PixelAddress(source.m_rcImage.left, source.m_rcImage.top), out.data(),
                   c.count, table.data(), c.format == PixelBGR24);
        EXPECT_EQ(Fnv1a(kFnvStart, out.data(), c.count), c.hash)
            << c.count << std::hex << " 0x" << Fnv1a(kFnvStart, out.data(), c.count);
    }
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the optimised palette, the nearest-colour search, run conversions and buffer
// conversions.
#include "imaging/ErrorDiffusion.h"
#include "imaging/PaletteBlock.h"
#include "imaging/Picture.h"
#include "imaging/PixelConvert.h"
#include "platform/SystemPalette.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

struct Rgb {
    int r, g, b;
};

// A 24-bit buffer whose pixels come from colour(x, y).
template <typename Colour> CImageBuffer Picture24(int w, int h, int format, Colour colour) {
    CImageBuffer buffer(CRect(0, 0, w, h));
    buffer.SetFormat(nullptr, format);
    buffer.Allocate();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Rgb c = colour(x, y);
            std::uint8_t* p = buffer.PixelAddress(x, y);
            p[format == PixelBGR24 ? 2 : 0] = static_cast<std::uint8_t>(c.r);
            p[1] = static_cast<std::uint8_t>(c.g);
            p[format == PixelBGR24 ? 0 : 2] = static_cast<std::uint8_t>(c.b);
        }
    }
    return buffer;
}

std::vector<int> Bytes(const std::uint8_t* p, int n) {
    return std::vector<int>(p, p + n);
}

bool IsGreyRamp(const LOGPALETTE256& block) {
    for (int i = 0; i < 256; ++i) {
        BYTE v = static_cast<BYTE>(i);
        if (!(block.palPalEntry[i] == PALETTEENTRY{v, v, v, 0})) {
            return false;
        }
    }
    return true;
}

} // namespace

TEST(OptimizedPalette, GreyPicturesGetTheGreyRamp) {
    CImageBuffer grey = Picture24(300, 200, PixelBGR24, [](int x, int y) {
        int v = (x + y) % 256;
        return Rgb{v, v, v};
    });
    CImageBuffer nothingSampled = Picture24(10, 10, PixelRGB24, [](int, int) {
        return Rgb{200, 10, 90};
    });
    nothingSampled.m_rcImage = CRect(0, 0, 0, 10); // a block, but no width
    for (CImageBuffer* source : {&grey, &nothingSampled}) {
        CPicture picture;
        LOGPALETTE256* block = picture.BuildOptimizedPalette(*source, 256);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block, picture.m_pPaletteBlock.get());
        EXPECT_EQ(block->palVersion, 0x300);
        EXPECT_TRUE(IsGreyRamp(*block));
    }
}

TEST(OptimizedPalette, FewColoursTakeAllPassesAndBinCentres) {
    // Pure red and pure blue: after the last pass (5 bits each) red is bin 31, in slot 31 among
    // the first 256 bins; blue, bin 31744, replaces the first empty slot, slot 0.
    CImageBuffer source = Picture24(40, 40, PixelBGR24, [](int x, int) {
        return x < 20 ? Rgb{255, 0, 0} : Rgb{0, 0, 255};
    });
    CPicture picture;
    LOGPALETTE256* block = picture.BuildOptimizedPalette(source, 256);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->palPalEntry[0], (PALETTEENTRY{4, 4, 252, 0}));
    EXPECT_EQ(block->palPalEntry[31], (PALETTEENTRY{252, 4, 4, 0}));
    EXPECT_EQ(block->palPalEntry[1], (PALETTEENTRY{12, 4, 4, 0})); // empty bin 1
    EXPECT_EQ(block->palPalEntry[255], (PALETTEENTRY{252, 60, 4, 0}));
    for (const PALETTEENTRY& e : block->palPalEntry) {
        for (BYTE c : {e.peRed, e.peGreen, e.peBlue}) {
            EXPECT_NE(c, 0);
            EXPECT_NE(c, 255);
        }
    }
}

TEST(OptimizedPalette, FourBitBinsSufficeForManyColours) {
    // Enough populated 12-bit bins: one pass, 4-bit centres 8, 24, ..., 248.
    CImageBuffer source = Picture24(256, 256, PixelRGB24, [](int x, int y) {
        return Rgb{x, y, (x * y) & 255};
    });
    CPicture picture;
    LOGPALETTE256* block = picture.BuildOptimizedPalette(source, 256);
    ASSERT_NE(block, nullptr);
    for (const PALETTEENTRY& e : block->palPalEntry) {
        for (BYTE c : {e.peRed, e.peGreen, e.peBlue}) {
            EXPECT_EQ(c % 16, 8);
        }
    }
}

TEST(OptimizedPalette, RefusesIndexedOrEmptySources) {
    CPicture picture;
    auto kept = NewPaletteBlock();
    picture.SetPaletteBlock(kept.get());
    CImageBuffer indexed(CRect(0, 0, 4, 4));
    indexed.SetFormat(nullptr, PixelIndexed8);
    indexed.Allocate();
    CImageBuffer empty(CRect(0, 0, 4, 4));
    EXPECT_EQ(picture.BuildOptimizedPalette(indexed, 256), nullptr);
    EXPECT_EQ(picture.BuildOptimizedPalette(empty, 256), nullptr);
    EXPECT_NE(picture.m_pPaletteBlock, nullptr);
}

TEST(Nearest, AgreesWithAPlainSearchLowestIndexFirst) {
    std::mt19937 random(7);
    auto block = NewPaletteBlock();
    for (auto& e : block->palPalEntry) {
        e = {static_cast<BYTE>(random() % 8 * 32), static_cast<BYTE>(random() % 8 * 32),
             static_cast<BYTE>(random() % 8 * 32), 0};
    }
    CPicture picture;
    picture.SetPaletteBlock(block.get());
    const RGBQUAD* table = picture.GetColorTable();
    for (int k = 0; k < 2000; ++k) {
        int r = static_cast<int>(random() % 700) - 200;
        int g = static_cast<int>(random() % 700) - 200;
        int b = static_cast<int>(random() % 700) - 200;
        int best = 0, bestDistance = INT32_MAX;
        for (int i = 0; i < 256; ++i) {
            const PALETTEENTRY& e = block->palPalEntry[i];
            int d = (r - e.peRed) * (r - e.peRed) + (g - e.peGreen) * (g - e.peGreen) +
                    (b - e.peBlue) * (b - e.peBlue);
            if (d < bestDistance) {
                best = i;
                bestDistance = d;
            }
        }
        int distance = -1;
        ASSERT_EQ(NearestInBlock(*block, r, g, b, distance), best);
        EXPECT_EQ(distance, bestDistance);
        ASSERT_EQ(NearestInTable(table, r, g, b, distance), best);
    }
}

TEST(RunConversion, Matrix) {
    CPicture picture;
    auto block = CreateSystemPaletteBlock(SystemPaletteEntries().data());
    picture.SetPaletteBlock(block.get());
    const RGBQUAD* table = picture.GetColorTable();
    RGBQUAD otherTable[256] = {};
    const std::uint8_t rgb[6] = {1, 2, 3, 4, 5, 6};
    const std::uint8_t indices[2] = {249, 252};
    std::uint8_t out[6] = {};

    EXPECT_TRUE(ConvertPixels(out, PixelBGR24, nullptr, 2, rgb, PixelRGB24, nullptr));
    EXPECT_EQ(Bytes(out, 6), (std::vector<int>{3, 2, 1, 6, 5, 4}));
    EXPECT_TRUE(ConvertPixels(out, PixelRGB24, nullptr, 2, rgb, PixelRGB24, nullptr));
    EXPECT_EQ(0, std::memcmp(out, rgb, 6));
    EXPECT_TRUE(ConvertPixels(out, PixelBGR24, nullptr, 2, indices, PixelIndexed8, table));
    EXPECT_EQ(Bytes(out, 6), (std::vector<int>{0, 0, 255, 255, 0, 0}));
    EXPECT_TRUE(ConvertPixels(out, PixelRGB24, nullptr, 2, indices, PixelIndexed8, table));
    EXPECT_EQ(Bytes(out, 6), (std::vector<int>{255, 0, 0, 0, 0, 255}));
    EXPECT_TRUE(ConvertPixels(out, PixelIndexed8, table, 2, indices, PixelIndexed8, table));

    // Pairs without a conversion, and missing tables.
    EXPECT_FALSE(ConvertPixels(out, PixelIndexed8, otherTable, 2, indices, PixelIndexed8, table));
    EXPECT_FALSE(ConvertPixels(out, PixelBGR24, nullptr, 2, indices, PixelIndexed8, nullptr));
    EXPECT_FALSE(ConvertPixels(out, PixelIndexed8, nullptr, 2, rgb, PixelRGB24, nullptr));
    EXPECT_FALSE(ConvertPixels(out, PixelBGR24, table, 2, rgb, PixelBGR24, nullptr));

    // In place red-blue exchange.
    std::uint8_t swap[3] = {10, 20, 30};
    EXPECT_TRUE(ConvertPixels(swap, PixelRGB24, nullptr, 1, swap, PixelBGR24, nullptr));
    EXPECT_EQ(Bytes(swap, 3), (std::vector<int>{30, 20, 10}));
}

TEST(RunConversion, ClampedColoursSharingAKeyShareAnIndex) {
    // Two exact entries for (0, 0, 0) and (7, 7, 7), everything else white: whichever colour of
    // the shared key comes first decides the index of both. Index 255 is the last byte value,
    // which the cache must still tell apart from an empty entry.
    struct Case {
        int black, grey; // table indices of the two colours
        std::vector<std::uint8_t> run;
        std::vector<int> indices;
    };
    const Case cases[] = {
        {0, 1, {7, 7, 7}, {1}},
        {0, 1, {0, 0, 0, 7, 7, 7}, {0, 0}},
        {0, 255, {7, 7, 7, 0, 0, 0}, {255, 255}},
        {255, 3, {0, 0, 0, 7, 7, 7}, {255, 255}},
    };
    for (const Case& c : cases) {
        RGBQUAD table[256];
        for (RGBQUAD& e : table) {
            e = {255, 255, 255, 0};
        }
        table[c.black] = {0, 0, 0, 0};
        table[c.grey] = {7, 7, 7, 0};
        const int count = static_cast<int>(c.run.size() / 3);
        std::vector<std::uint8_t> out(count, 9);
        DiffuseRun(c.run.data(), out.data(), count, table, true);
        EXPECT_EQ(std::vector<int>(out.begin(), out.end()), c.indices);
    }
}

TEST(RunConversion, ErrorIsCarriedAlongTheRow) {
    // Black and white only: a mid grey row comes out as a mix, not as all black.
    RGBQUAD table[256];
    for (RGBQUAD& e : table) {
        e = {255, 255, 255, 0};
    }
    table[0] = {0, 0, 0, 0};
    std::vector<std::uint8_t> grey(std::size_t{3} * 64, 100);
    std::vector<std::uint8_t> out(64);
    DiffuseRun(grey.data(), out.data(), 64, table, false);
    int white = 0;
    for (std::uint8_t i : out) {
        white += i != 0;
    }
    EXPECT_GT(white, 64 / 4);
    EXPECT_LT(white, 64 * 3 / 4);
}

TEST(RunConversion, IndicesWorkedOutByHand) {
    // Black, a dark grey (90) and white; grey pixels, so each component carries the same error.
    // Per pixel: v = source + carry + quarter; the index the cache holds for the key of v clamped
    // to 0..255, else the entry nearest to v unclamped; then e = v - entry, quarter = e >> 2 and
    // carry = (e + 1) >> 1, rounding toward minus infinity.
    //   source  v     index            e    quarter  carry
    //   40      40    black (key 5)    40   10       20
    //   46      76    grey             -14  -4       -7
    //   200     189   white            -66  -17      -33
    //   0       -50   black (key 0)    -50  -13      -25
    //   46      8     black            8    2        4
    //   40      46    black: key 5 is cached, though the grey is nearer
    //   0       34    black
    RGBQUAD table[256];
    for (RGBQUAD& e : table) {
        e = {255, 255, 255, 0};
    }
    table[0] = {0, 0, 0, 0};
    table[1] = {90, 90, 90, 0};
    const std::uint8_t sources[] = {40, 46, 200, 0, 46, 40, 0};
    std::vector<std::uint8_t> run;
    for (std::uint8_t v : sources) {
        run.insert(run.end(), {v, v, v});
    }
    std::vector<std::uint8_t> out(std::size(sources));
    DiffuseRun(run.data(), out.data(), static_cast<int>(out.size()), table, true);
    EXPECT_EQ(out, (std::vector<std::uint8_t>{0, 1, 2, 0, 0, 0, 0}));
}

TEST(Convert, BetweenTrueColourFormatsKeepsTheBlock) {
    CImageBuffer buffer = Picture24(5, 3, PixelBGR24, [](int x, int y) { return Rgb{x, y, 200}; });
    buffer.m_rcImage = CRect(1, 1, 4, 3); // the whole allocation is converted all the same
    std::uint8_t* block = buffer.m_pBlock;
    EXPECT_TRUE(buffer.Convert(PixelRGB24));
    EXPECT_EQ(buffer.m_pBlock, block);
    EXPECT_EQ(buffer.m_nFormat, PixelRGB24);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            const std::uint8_t* p = buffer.PixelAddress(x, y);
            EXPECT_EQ(p[0], x);
            EXPECT_EQ(p[1], y);
            EXPECT_EQ(p[2], 200);
        }
    }
}

TEST(Convert, WithoutPixelsOnlyTheFormatChanges) {
    CImageBuffer buffer(CRect(0, 0, 4, 4));
    EXPECT_TRUE(buffer.Convert(PixelIndexed8));
    EXPECT_EQ(buffer.m_nFormat, PixelIndexed8);
    EXPECT_FALSE(buffer.HasPixels());
}

TEST(Convert, ToIndexedNeedsAnOwner) {
    CImageBuffer buffer = Picture24(4, 4, PixelBGR24, [](int, int) { return Rgb{1, 2, 3}; });
    EXPECT_FALSE(buffer.Convert(PixelIndexed8));
    EXPECT_EQ(buffer.m_nFormat, PixelBGR24);
}

TEST(Convert, ToIndexedAndBackThroughTheSystemPalette) {
    // Colours of the palette itself reduce exactly: the error stays 0 along each row.
    const Rgb colours[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    CPicture picture;
    auto block = CreateSystemPaletteBlock(SystemPaletteEntries().data());
    picture.SetPaletteBlock(block.get());
    CImageBuffer buffer =
        Picture24(9, 4, PixelBGR24, [&](int x, int y) { return colours[(x + y) % 4]; });
    buffer.m_pOwner = &picture;
    ASSERT_TRUE(buffer.Convert(PixelIndexed8));
    EXPECT_EQ(buffer.m_nFormat, PixelIndexed8);
    // Equally near entries: the cube's copy comes before the reserved colour.
    EXPECT_EQ(*buffer.PixelAddress(0, 0), 15);
    EXPECT_EQ(*buffer.PixelAddress(3, 0), 225);

    ASSERT_TRUE(buffer.Convert(PixelRGB24));
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 9; ++x) {
            const std::uint8_t* p = buffer.PixelAddress(x, y);
            Rgb c = colours[(x + y) % 4];
            EXPECT_EQ(p[0], c.r);
            EXPECT_EQ(p[1], c.g);
            EXPECT_EQ(p[2], c.b);
        }
    }
}

TEST(Convert, ToIndexedBuildsAPaletteWhenTheOwnerHasNone) {
    CPicture picture;
    CImageBuffer buffer = Picture24(20, 20, PixelRGB24, [](int x, int) {
        return x < 10 ? Rgb{255, 0, 0} : Rgb{0, 0, 255};
    });
    buffer.m_pOwner = &picture;
    ASSERT_TRUE(buffer.Convert(PixelIndexed8));
    ASSERT_NE(picture.m_pPaletteBlock, nullptr);
    // Red reduces to the centre of its bin, blue likewise.
    EXPECT_EQ(*buffer.PixelAddress(0, 0), 31);
    EXPECT_EQ(*buffer.PixelAddress(19, 19), 0);
}

TEST(ReduceToPalette, NeedsThreeBytesInAndOneOut) {
    CPicture picture;
    CImageBuffer a = Picture24(4, 4, PixelBGR24, [](int, int) { return Rgb{0, 0, 0}; });
    CImageBuffer b = Picture24(4, 4, PixelBGR24, [](int, int) { return Rgb{0, 0, 0}; });
    EXPECT_FALSE(picture.ReduceToPalette(a, b, nullptr));
}

TEST(ReduceToPalette, EqualsRowAfterRowWithOneSharedCache) {
    // Noisy colours against a sparse palette: many cache misses in every row, so rows that are
    // reduced side by side must still see the cache exactly as one row after the other leaves it.
    std::mt19937 random(11);
    CImageBuffer source = Picture24(173, 61, PixelBGR24, [&](int x, int y) {
        return Rgb{(x * 3 + static_cast<int>(random() % 64)) & 255,
                   (y * 5 + static_cast<int>(random() % 64)) & 255,
                   static_cast<int>(random() % 256)};
    });
    auto block = NewPaletteBlock();
    for (auto& e : block->palPalEntry) {
        e = {static_cast<BYTE>(random() % 256), static_cast<BYTE>(random() % 256),
             static_cast<BYTE>(random() % 256), 0};
    }
    CPicture picture;
    CImageBuffer reduced(source.m_rcImage);
    reduced.SetFormat(&picture, PixelIndexed8);
    reduced.Allocate();
    ASSERT_TRUE(picture.ReduceToPalette(source, reduced, block.get()));

    auto cache = std::make_unique<SColorCache>();
    PaletteRgb palette[256];
    for (int i = 0; i < 256; ++i) {
        palette[i] = {block->palPalEntry[i].peRed, block->palPalEntry[i].peGreen,
                      block->palPalEntry[i].peBlue};
    }
    auto search = [&](int r, int g, int b) {
        int distance = 0;
        return NearestInBlock(*block, r, g, b, distance);
    };
    std::vector<std::uint8_t> expected(173);
    for (int y = 0; y < 61; ++y) {
        DiffuseRow<std::int8_t>(source.PixelAddress(0, y), expected.data(), 173, true, *cache,
                                palette, search);
        ASSERT_EQ(Bytes(reduced.PixelAddress(0, y), 173),
                  std::vector<int>(expected.begin(), expected.end()))
            << "row " << y;
    }
}

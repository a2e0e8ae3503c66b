// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of palette blocks, colour tables and a picture's bitmap headers.
#include "imaging/PaletteBlock.h"
#include "imaging/Picture.h"
#include "platform/SystemPalette.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

namespace {

// Each channel runs differently, so swapped channels show up. Blue wraps: entry 100 is red 100,
// green 155, blue 300 - 256 = 44. Odd entries carry flag 1, which reveals whether code that should
// clear the flags does so.
std::unique_ptr<LOGPALETTE256> Rainbow() {
    auto block = NewPaletteBlock();
    for (int i = 0; i < 256; ++i) {
        block->palPalEntry[i] = {static_cast<BYTE>(i), static_cast<BYTE>(255 - i),
                                 static_cast<BYTE>(i * 3), static_cast<BYTE>(i & 1)};
    }
    return block;
}

// The order matters: FitAllocRect derives the allocated rectangle from m_rcImage, and Allocate
// needs both that rectangle and the format.
void GiveImage(CPicture& picture, int w, int h, int format) {
    picture.m_image.SetFormat(&picture, format);
    picture.m_image.m_rcImage = CRect(0, 0, w, h);
    picture.m_image.FitAllocRect();
    picture.m_image.Allocate();
}

} // namespace

TEST(Palette, SystemBlockHoldsTheFixedPalette) {
    EXPECT_EQ(CreateSystemPaletteBlock(nullptr), nullptr);
    auto block = CreateSystemPaletteBlock(SystemPaletteEntries().data());
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->palVersion, 0x300);
    EXPECT_EQ(block->palNumEntries, 256);
    EXPECT_EQ(block->palPalEntry[0], (PALETTEENTRY{0, 0, 0, 0}));
    EXPECT_EQ(block->palPalEntry[7], (PALETTEENTRY{192, 192, 192, 0}));
    EXPECT_EQ(block->palPalEntry[249], (PALETTEENTRY{255, 0, 0, 0}));
    EXPECT_EQ(block->palPalEntry[255], (PALETTEENTRY{255, 255, 255, 0}));
    // Every colour of the 6x6x6 cube is present.
    for (int c = 0; c < 216; ++c) {
        // Counts in base 6 with steps of 51, from 0 to 255: c = 43 gives digits 1, 1, 1 and so the
        // colour 51, 51, 51.
        PALETTEENTRY want{static_cast<BYTE>(c % 6 * 51), static_cast<BYTE>(c / 6 % 6 * 51),
                          static_cast<BYTE>(c / 36 * 51), 0};
        // Searches the whole block, so the test does not fix where in the palette the cube colours
        // lie.
        EXPECT_NE(std::find(block->palPalEntry, block->palPalEntry + 256, want),
                  block->palPalEntry + 256)
            << c;
    }
}

TEST(Palette, ColourTableReordersTheEntries) {
    CPicture picture;
    // Without a palette block there is nothing to derive a table from, and callers get null.
    EXPECT_EQ(picture.GetColorTable(), nullptr);
    auto block = Rainbow();
    picture.SetPaletteBlock(block.get());
    const RGBQUAD* table = picture.GetColorTable();
    ASSERT_NE(table, nullptr);
    for (int i = 0; i < 256; ++i) {
        const PALETTEENTRY& e = block->palPalEntry[i];
        // PALETTEENTRY starts with red and RGBQUAD with blue, so the outer channels trade places.
        // The last byte must be 0 even for the odd entries, whose flag is 1.
        EXPECT_EQ(table[i], (RGBQUAD{e.peBlue, e.peGreen, e.peRed, 0})) << i;
    }
    // The table is derived once and kept.
    EXPECT_EQ(picture.GetColorTable(), table);
}

TEST(Palette, TakingTheOwnBlockAgainKeepsItsColours) {
    CPicture picture;
    auto block = Rainbow();
    picture.SetPaletteBlock(block.get());
    // The argument points into the picture itself. Dropping the old block before copying from the
    // argument would read freed memory.
    picture.SetPaletteBlock(picture.m_pPaletteBlock.get());
    ASSERT_NE(picture.m_pPaletteBlock, nullptr);
    EXPECT_EQ(0, std::memcmp(picture.m_pPaletteBlock.get(), block.get(), sizeof(LOGPALETTE256)));
}

TEST(Palette, DibHeaderOfATrueColourPicture) {
    CPicture picture;
    GiveImage(picture, 104, 76, PixelBGR24);
    // Only the image rectangle shrinks; the allocated one stays 104 by 76. The header must report
    // the allocated size, since that is how the rows are laid out in memory.
    picture.m_image.m_rcImage = CRect(0, 0, 101, 75); // true size inside a rounded layout
    picture.BuildDibHeader(picture.GetColorTable());
    // The stored bytes and the reported header size differ here: 44 are kept, but DibHeaderSize
    // below gives 40, the value of biSize.
    EXPECT_EQ(picture.m_pDibHeader.size(), 44u);
    BITMAPINFOHEADER h = picture.DibInfoHeader();
    EXPECT_EQ(h.biSize, 40u);
    EXPECT_EQ(h.biWidth, 104);
    EXPECT_EQ(h.biHeight, 76);
    EXPECT_EQ(h.biPlanes, 1);
    EXPECT_EQ(h.biBitCount, 24);
    EXPECT_EQ(h.biCompression, 0u);
    EXPECT_EQ(h.biSizeImage, 0u);
    EXPECT_EQ(h.biXPelsPerMeter, 10000);
    EXPECT_EQ(h.biYPelsPerMeter, 10000);
    EXPECT_EQ(h.biClrUsed, 0u);
    EXPECT_TRUE(picture.m_hPalette.IsNull());
    EXPECT_EQ(picture.DibHeaderSize(), 40);
}

TEST(Palette, DibHeaderOfAnIndexedPicture) {
    struct Case {
        bool withBlock;
    };
    for (Case c : {Case{true}, Case{false}}) {
        CPicture picture;
        picture.m_bTrueColor = false;
        // Built in both cases because the loop at the end reads its entries before choosing what
        // to expect.
        auto block = Rainbow();
        if (c.withBlock) {
            picture.SetPaletteBlock(block.get());
        }
        GiveImage(picture, 8, 4, PixelIndexed8);
        picture.BuildDibHeader(picture.GetColorTable());
        // 40 bytes of header plus 256 * 4 = 1024. The indices checked below are two bytes each and
        // fill only the first 512 of those 1024.
        ASSERT_EQ(picture.m_pDibHeader.size(), 1064u);
        EXPECT_EQ(picture.DibInfoHeader().biBitCount, 8);
        EXPECT_EQ(picture.DibHeaderSize(), 1064);
        for (int i = 0; i < 256; ++i) {
            WORD index = 0;
            // The header is a plain byte vector, so each index is copied out instead of being read
            // through a cast pointer. Entry 255 sits at 40 + 510 = 550.
            std::memcpy(&index, picture.m_pDibHeader.data() + 40 + std::ptrdiff_t{2} * i, 2);
            ASSERT_EQ(index, i);
        }
        // The logical palette: the block's colours with flags 0, or a grey ramp without one.
        ASSERT_EQ(picture.m_hPalette.GetEntryCount(), 256);
        for (int i = 0; i < 256; ++i) {
            const PALETTEENTRY& e = block->palPalEntry[i];
            BYTE g = static_cast<BYTE>(i);
            // The flags are expected to be 0 although every odd entry of the block carries 1, so
            // copying entries unchanged would fail.
            PALETTEENTRY want = c.withBlock ? PALETTEENTRY{e.peRed, e.peGreen, e.peBlue, 0}
                                            : PALETTEENTRY{g, g, g, 0};
            EXPECT_EQ(picture.m_hPalette.Entries()[i], want) << i;
        }
    }
}

TEST(Palette, ReleaseDropsAllButTheHeader) {
    CPicture picture;
    picture.m_bTrueColor = false;
    auto block = Rainbow();
    picture.SetPaletteBlock(block.get());
    GiveImage(picture, 4, 4, PixelIndexed8);
    picture.BuildDibHeader(picture.GetColorTable());
    // The header has to outlive the palette data: its size below is still the full 1064 bytes of
    // an indexed picture.
    picture.ReleasePalette();
    EXPECT_EQ(picture.m_pPaletteBlock, nullptr);
    EXPECT_EQ(picture.m_pColorTable, nullptr);
    EXPECT_TRUE(picture.m_hPalette.IsNull());
    EXPECT_EQ(picture.m_pDibHeader.size(), 1064u);
}

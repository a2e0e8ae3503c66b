// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the stretch blit of device-independent bitmaps.
#include <gtest/gtest.h>

#include "platform/DibDraw.h"
#include "platform/Gdi.h"

#include <cstddef>
#include <cstring>
#include <vector>

namespace {

// A 2 x 2 bitmap in memory order: rows r0 then r1, each 4-byte aligned.
struct TinyDib {
    std::vector<std::uint8_t> header;
    std::vector<std::uint8_t> bits;
};

// Only the header records the sign of the height; the rows are stored exactly as passed in. The
// caller therefore pads each row to 4 bytes and decides which memory row comes first.
TinyDib MakeDib(int bitCount, int height, const std::vector<std::uint8_t>& rows) {
    TinyDib dib;
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = 2;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = static_cast<WORD>(bitCount);
    info.biCompression = BI_RGB;
    // There is room for a full colour table straight after the header, 40 + 256 * 4 = 1064 bytes.
    // biClrUsed stays 0 from the zeroed header, which for an 8-bit bitmap means 256 entries.
    dib.header.resize(sizeof info + std::size_t{256} * 4);
    std::memcpy(dib.header.data(), &info, sizeof info);
    // Colour table for 8-bit: entry i = (red i, green 0, blue 0).
    for (int i = 0; i < 256; ++i) {
        // RGBQUAD runs blue, green, red, reserved, so i goes into the third place to become the
        // red value.
        RGBQUAD q{0, 0, static_cast<BYTE>(i), 0};
        std::memcpy(dib.header.data() + sizeof info + std::ptrdiff_t{4} * i, &q, sizeof q);
    }
    dib.bits = rows;
    return dib;
}

TEST(StretchDIBits, RowOrderMirroringAndColourTables) {
    // 24-bit rows: memory row 0 holds A B, row 1 holds C D (blue, green, red bytes).
    const std::vector<std::uint8_t> rgbRows = {
        0, 0, 10, 0, 0, 20, 0, 0, // A = red 10, B = red 20, padding
        0, 0, 30, 0, 0, 40, 0, 0, // C = red 30, D = red 40
    };
    // Each index equals the red value wanted, since table entry 10 is red 10. The 8-bit case can
    // thus share the numbers of the 24-bit ones. A row is two indices and two bytes of padding.
    const std::vector<std::uint8_t> indexRows = {10, 20, 0, 0, 30, 40, 0, 0};
    struct {
        const char* name;
        int bitCount, height; // a negative height stores the rows top-down
        int wDest, hDest;
        int topLeft, topRight, bottomLeft, bottomRight; // red values drawn
    } cases[] = {
        {"bottom-up", 24, 2, 2, 2, 30, 40, 10, 20},
        {"top-down", 24, -2, 2, 2, 10, 20, 30, 40},
        {"bottom-up mirrored vertically", 24, 2, 2, -2, 10, 20, 30, 40},
        {"top-down mirrored horizontally", 24, -2, -2, 2, 20, 10, 40, 30},
        {"8-bit through its RGB table", 8, -2, 2, 2, 10, 20, 30, 40},
    };
    for (const auto& c : cases) {
        TinyDib dib = MakeDib(c.bitCount, c.height, c.bitCount == 8 ? indexRows : rgbRows);
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap bitmap;
        // A fresh bitmap for each case, so that no pixel drawn by the case before can satisfy a
        // check.
        bitmap.CreateBitmap(2, 2);
        dc.SelectObject(&bitmap);
        // A negative extent draws from the start point towards smaller coordinates. With width -2
        // the start is x = 1, so A lands on pixel 1 and B on pixel 0, giving 20, 10 in the top
        // row.
        int x = c.wDest < 0 ? 1 : 0;
        int y = c.hDest < 0 ? 1 : 0;
        EXPECT_EQ(StretchDIBits(dc, x, y, c.wDest, c.hDest, 0, 0, 2, 2, dib.bits.data(),
                                reinterpret_cast<const BITMAPINFOHEADER*>(dib.header.data()),
                                DIB_RGB_COLORS, SRCCOPY),
                  2)
            << c.name;
        EXPECT_EQ(GetRValue(bitmap.GetPixel(0, 0)), c.topLeft) << c.name;
        EXPECT_EQ(GetRValue(bitmap.GetPixel(1, 0)), c.topRight) << c.name;
        EXPECT_EQ(GetRValue(bitmap.GetPixel(0, 1)), c.bottomLeft) << c.name;
        EXPECT_EQ(GetRValue(bitmap.GetPixel(1, 1)), c.bottomRight) << c.name;
    }
}

TEST(StretchDIBits, RefusesWhatItCannotDraw) {
    TinyDib dib = MakeDib(24, 2, std::vector<std::uint8_t>(16, 0));
    // Points into the header's own bytes, so a change made through it is seen by the next call.
    auto* info = reinterpret_cast<BITMAPINFOHEADER*>(dib.header.data());
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateBitmap(2, 2);
    dc.SelectObject(&bitmap);
    EXPECT_EQ(StretchDIBits(dc, 0, 0, 2, 2, 0, 0, 2, 2, nullptr, info, DIB_RGB_COLORS, SRCCOPY), 0);
    EXPECT_EQ(StretchDIBits(dc, 0, 0, 2, 2, 0, 0, 2, 2, dib.bits.data(), info, DIB_RGB_COLORS, 0),
              0);
    // The least 32-bit int, spelled as a difference because 2147483648 does not fit an int. It has
    // no positive counterpart, so it cannot be turned into a mirrored width.
    EXPECT_EQ(StretchDIBits(dc, 0, 0, -2147483647 - 1, 2, 0, 0, 2, 2, dib.bits.data(), info,
                            DIB_RGB_COLORS, SRCCOPY),
              0);
    // This comes after the other refusals because it alters the shared header: from here on the
    // bitmap claims 16 bits a pixel.
    info->biBitCount = 16;
    EXPECT_EQ(
        StretchDIBits(dc, 0, 0, 2, 2, 0, 0, 2, 2, dib.bits.data(), info, DIB_RGB_COLORS, SRCCOPY),
        0);
    // The setter returns the mode it replaces, so this also checks that a new context starts with
    // BLACKONWHITE.
    EXPECT_EQ(SetStretchBltMode(dc, COLORONCOLOR), BLACKONWHITE);
    EXPECT_EQ(GetStretchBltMode(dc), COLORONCOLOR);
    EXPECT_EQ(GetVersion() & 0x80000000u, 0u);
}

} // namespace

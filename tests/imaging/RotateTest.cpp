// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of quarter turns of image buffers: corners, every pixel, in place and through views.
#include "imaging/ImageBuffer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The value is cut to one byte: pixel (2, 1), byte 1 gives 26 + 101 + 3 = 130. Unequal steps for
// column, row and byte make a swap of any two of them visible.
CImageBuffer Pattern(int w, int h, int format) {
    CImageBuffer buffer(CRect(0, 0, w, h));
    buffer.SetFormat(nullptr, format);
    buffer.Allocate();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            for (int c = 0; c < buffer.m_nBytesPerPixel; ++c) {
                buffer.PixelAddress(x, y)[c] = static_cast<std::uint8_t>(x * 13 + y * 101 + c * 3);
            }
        }
    }
    return buffer;
}

// Compares rectangle, pixel size and then pixels row by row. Padding is left out, since two equal
// pictures may differ there; the format itself is not compared.
bool SamePixels(const CImageBuffer& a, const CImageBuffer& b) {
    if (!(a.m_rcImage == b.m_rcImage) || a.m_nBytesPerPixel != b.m_nBytesPerPixel) {
        return false;
    }
    for (int y = a.m_rcImage.top; y < a.m_rcImage.bottom; ++y) {
        if (std::memcmp(a.PixelAddress(a.m_rcImage.left, y), b.PixelAddress(b.m_rcImage.left, y),
                        static_cast<std::size_t>(a.Width()) * a.m_nBytesPerPixel) != 0) {
            return false;
        }
    }
    return true;
}

// Where source pixel (x, y) of a w x h picture lands.
POINT Expected(int angle, int x, int y, int w, int h) {
    // Positive angles turn counterclockwise: at 90 the top right pixel (w - 1, 0) goes to (0, 0),
    // at -90 the top left one goes to (h - 1, 0). Quarter turns swap width and height. Any other
    // angle is expected to give an unturned copy.
    switch (angle) {
    case 90:
        return {y, w - 1 - x};
    case -90:
        return {h - 1 - y, x};
    case 180:
    case -180:
        return {w - 1 - x, h - 1 - y};
    default:
        return {x, y};
    }
}

} // namespace

TEST(Rotate, ThreeByTwoByNinetyMovesTheCorners) {
    CImageBuffer source = Pattern(3, 2, PixelBGR24);
    CImageBuffer turned;
    turned.Rotate(source, 90);
    EXPECT_EQ(turned.m_rcImage, CRect(0, 0, 2, 3));
    // With w = 3, source pixel (2, 0) goes to (0, 3 - 1 - 2) = (0, 0), and the old top left corner
    // ends at the bottom left, (0, 2).
    EXPECT_EQ(0, std::memcmp(turned.PixelAddress(0, 0), source.PixelAddress(2, 0), 3));
    EXPECT_EQ(0, std::memcmp(turned.PixelAddress(0, 2), source.PixelAddress(0, 0), 3));
    EXPECT_EQ(turned.m_pOwner, nullptr);
}

TEST(Rotate, EveryPixelLandsWhereTheAngleSends) {
    // Sizes larger than a tile or a band and not multiples of either, in both pixel sizes.
    struct Size {
        int w, h;
    };
    for (Size size : {Size{75, 41}, Size{530, 19}}) {
        for (int format : {PixelBGR24, PixelIndexed8}) {
            // 45 is no quarter turn and checks the fallback to a plain copy.
            for (int angle : {90, -90, 180, -180, 45}) {
                const int w = size.w, h = size.h;
                CImageBuffer source = Pattern(w, h, format);
                CImageBuffer turned;
                turned.Rotate(source, angle);
                ASSERT_TRUE(turned.HasPixels());
                EXPECT_EQ(turned.m_nFormat, format);
                for (int y = 0; y < h; ++y) {
                    for (int x = 0; x < w; ++x) {
                        POINT p = Expected(angle, x, y, w, h);
                        // An assertion, not an expectation, so a wrong turn stops at its first bad
                        // pixel instead of reporting thousands.
                        ASSERT_EQ(0,
                                  std::memcmp(turned.PixelAddress(p.x, p.y),
                                              source.PixelAddress(x, y), source.m_nBytesPerPixel))
                            << "angle " << angle << " pixel " << x << "," << y;
                    }
                }
            }
        }
    }
}

TEST(Rotate, TurnsAndBackRestoreEveryPixel) {
    struct Case {
        int first, second;
    };
    CImageBuffer source = Pattern(67, 35, PixelBGR24);
    // A quarter turn is undone by its opposite, while a half turn is undone by either sign of 180.
    for (Case c : {Case{90, -90}, Case{-90, 90}, Case{180, 180}, Case{180, -180}}) {
        CImageBuffer once, twice;
        once.Rotate(source, c.first);
        twice.Rotate(once, c.second);
        EXPECT_TRUE(SamePixels(twice, source)) << c.first << " then " << c.second;
    }
}

TEST(Rotate, InPlaceEqualsTurningACopy) {
    for (int angle : {90, -90, 180, 45}) {
        // A fresh pattern for each angle, as the turn in place below replaces its own input. The
        // picture is not square, so quarter turns must also change the rectangle to 50 by 37.
        CImageBuffer source = Pattern(37, 50, PixelBGR24);
        CImageBuffer copy;
        copy.Rotate(source, angle);
        CImageBuffer inPlace = Pattern(37, 50, PixelBGR24);
        // Source and target are one object: writing straight into the block would overwrite pixels
        // that are still to be read.
        inPlace.Rotate(inPlace, angle);
        EXPECT_TRUE(SamePixels(inPlace, copy)) << angle;
    }
}

TEST(Rotate, ReadsAFlippedViewThroughItsOwnAddressing) {
    CImageBuffer source = Pattern(9, 6, PixelBGR24);
    CImageBuffer view;
    // Starts at the bottom row with a negative stride, so view row y is source row 5 - y. A turn
    // that assumed rows run forward from the block's start would read the wrong memory.
    view.Attach(source.PixelAddress(0, 5), PixelBGR24, nullptr, -source.m_nStride, source.m_rcImage,
                false);
    CImageBuffer turned;
    turned.Rotate(view, 180);
    // A flip followed by a half turn is a mirror image left to right.
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 9; ++x) {
            // Source pixel (x, y) is (x, 5 - y) in the view, and the half turn sends that to (8 -
            // x, y): the row is back where it was and only the columns are mirrored.
            EXPECT_EQ(0, std::memcmp(turned.PixelAddress(8 - x, y), source.PixelAddress(x, y), 3));
        }
    }
}

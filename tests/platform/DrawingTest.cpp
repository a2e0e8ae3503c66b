// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of drawing through device contexts on memory bitmaps.
#include <gtest/gtest.h>

#include "platform/Gdi.h"

namespace {

// A memory context on a white 40 x 30 bitmap.
struct Canvas {
    // Declared before the context so that it is destroyed after it: members go in reverse order,
    // and the context still has this bitmap selected.
    CBitmap bitmap;
    CDC dc;
    Canvas() {
        bitmap.CreateBitmap(40, 30);
        dc.CreateCompatibleDC(nullptr);
        dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, 40, 30, RGB(255, 255, 255));
    }
    COLORREF At(int x, int y) const { return bitmap.GetPixel(x, y); }
};

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kInk = RGB(55, 55, 55);

} // namespace

// Right and bottom are exclusive: (5, 5, 15, 12) covers columns 5 to 14 and rows 5 to 11. The pen
// draws the outermost pixels of that area and the brush fills the rest.
TEST(Drawing, RectangleOutlinesInsideItsExclusiveEdges) {
    Canvas c;
    CPen pen(PS_SOLID, 1, kInk);
    CBrush brush(RGB(200, 0, 0));
    c.dc.SelectObject(&pen);
    c.dc.SelectObject(&brush);
    c.dc.Rectangle(5, 5, 15, 12);
    EXPECT_EQ(c.At(5, 5), kInk);
    EXPECT_EQ(c.At(14, 11), kInk);
    EXPECT_EQ(c.At(15, 11), kWhite);
    EXPECT_EQ(c.At(14, 12), kWhite);
    EXPECT_EQ(c.At(10, 8), RGB(200, 0, 0));
}

TEST(Drawing, FocusRectangleInvertsEveryOtherEdgePixelAndASecondOneTakesItAway) {
    Canvas c;
    c.dc.FillSolidRect(0, 0, 40, 30, RGB(10, 200, 60));
    const RECT rc{4, 4, 14, 11};
    c.dc.DrawFocusRect(rc);
    // Each channel is inverted: 255 - 10 = 245, 255 - 200 = 55, 255 - 60 = 195. The edge points
    // found inverted have an even x + y, such as (13, 5), while (5, 4) is odd and keeps its
    // colour.
    EXPECT_EQ(c.At(4, 4), RGB(245, 55, 195));
    EXPECT_EQ(c.At(5, 4), RGB(10, 200, 60));
    EXPECT_EQ(c.At(13, 5), RGB(245, 55, 195)); // right edge, inside the exclusive right
    EXPECT_EQ(c.At(8, 10), RGB(245, 55, 195)); // bottom edge
    EXPECT_EQ(c.At(14, 4), RGB(10, 200, 60));  // past the right edge
    EXPECT_EQ(c.At(8, 7), RGB(10, 200, 60));   // inside
    // Inverting the same pixels again restores them, so the whole canvas must be back to the fill
    // colour.
    c.dc.DrawFocusRect(rc);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            ASSERT_EQ(c.At(x, y), RGB(10, 200, 60)) << x << "," << y;
        }
    }
}

TEST(Drawing, LineLeavesOutItsEndPoint) {
    Canvas c;
    CPen pen(PS_SOLID, 1, kInk);
    c.dc.SelectObject(&pen);
    c.dc.MoveTo(2, 3);
    c.dc.LineTo(10, 3);
    EXPECT_EQ(c.At(2, 3), kInk);
    EXPECT_EQ(c.At(9, 3), kInk);
    EXPECT_EQ(c.At(10, 3), kWhite);
}

TEST(Drawing, BackwardDiagonalHatchRisesLeftToRightOverTheBackground) {
    Canvas c;
    CBrush hatch(HS_BDIAGONAL, kInk);
    c.dc.SetBkColor(RGB(235, 235, 235));
    c.dc.FillRect(RECT{0, 0, 16, 16}, &hatch);
    int ink = 0, back = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const COLORREF p = c.At(x, y);
            ink += p == kInk;
            back += p == RGB(235, 235, 235);
        }
    }
    EXPECT_GT(ink, 0);
    // 16 * 16 = 256 pixels, each either ink or background colour. The gaps between the hatch lines
    // are filled too, and no white remains.
    EXPECT_EQ(ink + back, 256);
    // Rising: a lit pixel has its neighbour up and to the right lit as well.
    for (int y = 1; y < 15; ++y) {
        // The loops stop one pixel short of the square's edges so that the neighbour at (x + 1, y
        // - 1) still lies inside the hatched area.
        for (int x = 1; x < 15; ++x) {
            if (c.At(x, y) == kInk) {
                EXPECT_EQ(c.At(x + 1, y - 1), kInk) << x << "," << y;
            }
        }
    }
}

TEST(Drawing, TransparentTextKeepsTheBackgroundAndBlitCopiesUnscaled) {
    Canvas c;
    CFont font;
    LOGFONT lf;
    lf.lfHeight = 13;
    font.CreateFontIndirect(lf);
    c.dc.SelectObject(&font);
    c.dc.SetBkMode(TRANSPARENT);
    c.dc.SetTextColor(RGB(200, 0, 0));
    c.dc.TextOut(2, 2, "12");
    const CSize ext = c.dc.GetTextExtent("12");
    EXPECT_GT(ext.cx, 0);
    // Pixels are counted instead of checked one by one because the shapes of the digits depend on
    // the font found. Some must have the full text colour and some must still be white.
    int red = 0, white = 0;
    for (int y = 2; y < 2 + ext.cy; ++y) {
        for (int x = 2; x < 2 + ext.cx; ++x) {
            red += c.At(x, y) == RGB(200, 0, 0);
            white += c.At(x, y) == kWhite;
        }
    }
    EXPECT_GT(red, 0);
    EXPECT_GT(white, 0);

    const COLORREF palette[2] = {RGB(0, 0, 0), RGB(0, 0, 255)};
    // One byte a pixel with no row padding: 1, 0, 1 above 0, 1, 0. Index 1 is blue, so (30, 20)
    // turns blue and (30, 21) black.
    const BYTE indices[6] = {1, 0, 1, 0, 1, 0};
    CBitmap small;
    ASSERT_TRUE(small.CreateFromIndexed(3, 2, palette, 2, indices));
    CDC src;
    src.CreateCompatibleDC(&c.dc);
    src.SelectObject(&small);
    c.dc.BitBlt(30, 20, 3, 2, &src, 0, 0, SRCCOPY);
    EXPECT_EQ(c.At(30, 20), RGB(0, 0, 255));
    EXPECT_EQ(c.At(31, 20), RGB(0, 0, 0));
    EXPECT_EQ(c.At(30, 21), RGB(0, 0, 0));
    // The first column past the three copied ones, which shows that the copy was not stretched.
    EXPECT_EQ(c.At(33, 20), kWhite);
}

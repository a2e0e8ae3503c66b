// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of drawing a picture on a device context, for the screen and for print.
#include <gtest/gtest.h>

#include "PictureTestSupport.h"
#include "imaging/PaletteBlock.h"
#include "platform/DibDraw.h"
#include "platform/Gdi.h"
#include "platform/System.h"
#include "platform/SystemPalette.h"
#include "support/TempFolder.h"

namespace {

// The colour a picture draws around itself when its m_crBackground is left alone; the tests
// compare bands against it without setting it first.
constexpr Rgb kBackground{64, 64, 64};
constexpr COLORREF kPaper = RGB(255, 255, 255);

Rgb ToRgb(COLORREF c) {
    return {GetRValue(c), GetGValue(c), GetBValue(c)};
}

// A memory device context on a w x h bitmap, filled white.
struct Canvas {
    // The bitmap is selected before the fill, so the fill and all later drawing on dc land in the
    // pixels that At() reads.
    Canvas(int w, int h) {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateBitmap(w, h);
        dc.SelectObject(&bitmap);
        dc.FillSolidRect(CRect(0, 0, w, h), kPaper);
    }
    // Reads the bitmap and not dc, so x and y stay plain bitmap pixels even when a test moves the
    // context's origin or sets a clip.
    Rgb At(int x, int y) const { return ToRgb(bitmap.GetPixel(x, y)); }
    // The sampler holds a pointer to this canvas, so the canvas has to outlive it.
    PixelSampler Sampler() const {
        return [this](int x, int y) { return At(x, y); };
    }
    CDC dc;
    CBitmap bitmap;
};

// Checks that `drawn` holds the pattern picture at `scale` device pixels per image pixel, that
// the rest of `dest` is background, and that nothing outside `dest` was touched.
void ExpectPicture(const Canvas& canvas, int w, int h, const CRect& dest, const CRect& drawn,
                   int scale) {
    // Walks the whole canvas and not just `dest`, which is how a stray write outside it is caught.
    // PtInRect leaves out the right and bottom edges, so neighbouring areas share no pixel. The
    // integer division gives nearest neighbour: with drawn.left 2 and scale 2, canvas columns 4
    // and 5 both expect image column 1.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Rgb want = dest.PtInRect({x, y})
                           ? drawn.PtInRect({x, y})
                                 ? PatternColor((x - drawn.left) / scale, (y - drawn.top) / scale)
                                 : kBackground
                           : Rgb{255, 255, 255};
            ASSERT_EQ(canvas.At(x, y), want) << "pixel " << x << "," << y;
        }
    }
}

// An 8 x 6 true-colour picture: its block is rounded to 8 x 8 and its header says so.
void MakePattern(CPicture& picture, int w = 8, int h = 6) {
    CImageBuffer source;
    FillBuffer(source, w, h, PatternColor);
    picture.SetImage(source);
}

TEST(Draw, TrueColourUprightInsideBackgroundBands) {
    // The drawn rectangles follow from centring: the first `dest` is 20 x 10, so an 8 x 6 picture
    // starts at 2 + (20 - 8) / 2 = 8 and 3 + (10 - 6) / 2 = 5.
    struct {
        CRect dest;
        double baseScale;
        CRect drawn;
    } cases[] = {
        {{2, 3, 22, 13}, 1.0, {8, 5, 16, 11}}, // centred, bands on every side
        {{0, 0, 20, 14}, 2.0, {2, 1, 18, 13}}, // doubled, nearest neighbour
        {{1, 1, 25, 19}, 3.0, {1, 1, 25, 19}}, // exactly filling
    };
    for (const auto& c : cases) {
        CPicture picture;
        MakePattern(picture);
        picture.m_dBaseScale = c.baseScale;
        Canvas canvas(30, 20);
        picture.Draw(canvas.dc, c.dest);
        // The cast loses nothing because the base scales above are whole numbers; ExpectPicture
        // cannot check a fractional one.
        ExpectPicture(canvas, 30, 20, c.dest, c.drawn, static_cast<int>(c.baseScale));
    }
}

TEST(Draw, PictureWithoutPixelsIsBackground) {
    CPicture picture;
    picture.m_crBackground = RGB(1, 2, 3);
    Canvas canvas(10, 10);
    picture.Draw(canvas.dc, CRect(2, 2, 6, 7));
    EXPECT_EQ(canvas.At(2, 2), (Rgb{1, 2, 3}));
    // (5, 6) is the last pixel inside the rectangle and (6, 6) the first one past its right edge.
    EXPECT_EQ(canvas.At(5, 6), (Rgb{1, 2, 3}));
    EXPECT_EQ(canvas.At(6, 6), (Rgb{255, 255, 255}));
    // The earlier Draw left (0, 0) white, so the colour found there comes from the print path.
    picture.DrawForPrint(canvas.dc, CRect(0, 0, 1, 1));
    EXPECT_EQ(canvas.At(0, 0), (Rgb{1, 2, 3}));

    // An image changed behind its header's back (here: turned to 8 bits in place) is not blitted
    // through the stale header; it draws as background.
    MakePattern(picture);
    picture.m_image.Convert(PixelIndexed8);
    picture.Draw(canvas.dc, CRect(0, 0, 10, 10));
    EXPECT_EQ(canvas.At(5, 5), (Rgb{1, 2, 3}));
}

TEST(Draw, EightBitIndicesThroughTheLogicalPalette) {
    // A palette whose every entry is different, and pixels that use many entries.
    auto block = NewPaletteBlock();
    for (int i = 0; i < 256; ++i) {
        // Red alone identifies an entry, so a pixel drawn through the wrong index cannot match by
        // chance.
        block->palPalEntry[i] = {static_cast<BYTE>(i), static_cast<BYTE>(255 - i),
                                 static_cast<BYTE>(i / 2), 0};
    }
    CPicture picture;
    picture.m_bTrueColor = 0;
    picture.SetPaletteBlock(block.get());
    CImageBuffer source(CRect(0, 0, 9, 5));
    source.SetFormat(&picture, PixelIndexed8);
    source.Allocate();
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 9; ++x) {
            *source.PixelAddress(x, y) = static_cast<std::uint8_t>(x * 29 + y * 3);
        }
    }
    picture.SetImage(source);
    Canvas canvas(20, 10);
    picture.Draw(canvas.dc, CRect(0, 0, 20, 10));
    // 9 x 5 centred in 20 x 10: drawn at (6, 3).
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 9; ++x) {
            // The largest index is 8 * 29 + 4 * 3 = 244, so neither the cast above nor this mask
            // changes a value.
            const PALETTEENTRY& e = block->palPalEntry[(x * 29 + y * 3) & 0xFF];
            ASSERT_EQ(canvas.At(6 + x, 3 + y), (Rgb{e.peRed, e.peGreen, e.peBlue}))
                << x << "," << y;
        }
    }
    // The column just left of the picture: the 5.5 pixels of centring are rounded up to 6, and
    // column 5 is still band.
    EXPECT_EQ(canvas.At(5, 3), kBackground);
}

TEST(Draw, BothDisplayModesEndToEnd) {
    CTempFolder temp;
    const std::string file = temp.WriteFile("pic.jpg", EncodeTestJpeg(192, 128));
    for (int depth : {24, 8}) {
        // Has to come before the canvas, whose context reports the depth that decides the mode
        // below.
        ForceDisplayDepth(depth);
        Canvas canvas(200, 140);
        // What the main window decides at start-up from the display's depth.
        bool trueColor = canvas.dc.GetDeviceCaps(BITSPIXEL) > 8;
        auto block = trueColor ? nullptr : CreateSystemPaletteBlock(SystemPaletteEntries().data());
        CPicture picture;
        picture.m_strFile = file;
        // The state goes in before Load, which then delivers the 192 x 128 file already turned, as
        // 128 x 192.
        picture.ParseState("0,0,0,0,0,0,-90,0;100;0,0;0", true);
        ASSERT_TRUE(picture.Load(true, trueColor, block.get())) << depth;
        EXPECT_EQ(picture.m_image.m_nFormat, trueColor ? PixelBGR24 : PixelIndexed8);
        // Unscaled, the turned picture is 192 high in a box of 140, so this draw has to crop. The
        // next one covers the same box before pixels are compared.
        picture.Draw(canvas.dc, CRect(0, 0, 200, 140));
        // 128 x 192 turned clockwise, scaled into the 200 x 140 box at the view's base scale.
        picture.m_dBaseScale = 140.0 / 192;
        picture.Draw(canvas.dc, CRect(0, 0, 200, 140));
        // Asks the picture where it landed instead of repeating its rounding: 128 * 140 / 192 is
        // about 93.3 pixels wide, which leaves bands at the sides and puts (0, 0) in one.
        CRect drawn, source;
        picture.ComputeDrawRects(CRect(0, 0, 200, 140), drawn, source);
        EXPECT_TRUE(QuadrantsMatch(canvas.Sampler(), drawn.left, drawn.top, drawn.Width(),
                                   drawn.Height(), Turn::Right, trueColor ? 48 : 64))
            << depth << " bits";
        EXPECT_EQ(canvas.At(0, 0), kBackground);
    }
    ForceDisplayDepth(0);
}

TEST(Draw, WideBlitsGoInStripsOnOldConsumerSystems) {
    // Strips share the width evenly and the last takes the remainder: 4600 / 3 is 1533 rounded
    // down, and 4600 - 2 * 1533 = 1534. Without the top bit even 3200 goes in one call.
    struct {
        bool topBit;
        int destWidth;
        std::vector<int> stripWidths;
    } cases[] = {
        {true, 3200, {1600, 1600}},
        {true, 1500, {1500}},
        {true, 4600, {1533, 1533, 1534}},
        {false, 3200, {3200}},
    };
    for (const auto& c : cases) {
        // A 400 x 2 picture scaled to the destination's width.
        CPicture picture;
        MakePattern(picture, 400, 2);
        picture.m_dBaseScale = c.destWidth / 400.0;
        const CRect dest(0, 0, c.destWidth, 32);
        CRect drawn, source;
        picture.ComputeDrawRects(dest, drawn, source);
        ASSERT_EQ(drawn.Width(), c.destWidth);

        // From here until both switches are put back nothing asserts, so a failed check cannot
        // leave them on for the tests that follow.
        SetVersionTopBitForTest(c.topBit);
        RecordStretchDIBits(true);
        Canvas canvas(c.destWidth, 32);
        picture.Draw(canvas.dc, dest);
        // Copied before the print draw, because the record keeps growing; the print calls are then
        // whatever follows the first calls.size() entries.
        std::vector<StretchDIBitsCall> calls = RecordedStretchDIBits();
        Canvas paper(c.destWidth, 32);
        picture.DrawForPrint(paper.dc, dest);
        std::vector<StretchDIBitsCall> printCalls(RecordedStretchDIBits().begin() +
                                                      static_cast<std::ptrdiff_t>(calls.size()),
                                                  RecordedStretchDIBits().end());
        RecordStretchDIBits(false);
        SetVersionTopBitForTest(false);

        // These must stop the case on failure, since the loop below indexes all three lists with
        // the same i.
        ASSERT_EQ(calls.size(), c.stripWidths.size()) << c.destWidth;
        ASSERT_EQ(printCalls.size(), c.stripWidths.size()) << c.destWidth;
        int x = 0;
        int sourceX = 0;
        for (std::size_t i = 0; i < calls.size(); ++i) {
            EXPECT_EQ(calls[i].xDest, x);
            EXPECT_EQ(calls[i].wDest, c.stripWidths[i]);
            // With a negative height StretchDIBits fills upwards from yDest, so it starts on the
            // last row. At width 3200 the scale is 8, the picture covers rows 8 to 23, and the
            // call has yDest 23 and height -16.
            EXPECT_EQ(calls[i].yDest, drawn.bottom - 1);
            EXPECT_EQ(calls[i].hDest, -drawn.Height()) << "mirrored on screen";
            EXPECT_EQ(calls[i].xSrc, sourceX);
            EXPECT_EQ(printCalls[i].yDest, drawn.top);
            EXPECT_EQ(printCalls[i].hDest, drawn.Height()) << "upright for printers";
            EXPECT_EQ(printCalls[i].wDest, c.stripWidths[i]);
            x += calls[i].wDest;
            sourceX += calls[i].wSrc;
        }
        // Each strip starts at the source column where the one before ended, so a sum of 400 means
        // none was skipped or repeated.
        EXPECT_EQ(sourceX, 400);
        // Every column is drawn, strips or not.
        for (int px = 0; px < c.destWidth; ++px) {
            Rgb want = PatternColor(px * 400 / c.destWidth, 0);
            Rgb got = canvas.At(px, drawn.top);
            // Only 3200 is a multiple of 400, with 8 pixels to each column. At 3.75 or 11.5 pixels
            // a column, rounding may pick a neighbour at the edges, so there it is enough that
            // something was drawn.
            if (c.destWidth % 400 == 0) {
                ASSERT_EQ(got, want) << px;
            } else {
                ASSERT_NE(got, kBackground) << px;
                ASSERT_NE(got, (Rgb{255, 255, 255})) << px;
            }
            ASSERT_EQ(paper.At(px, drawn.top), got) << px;
        }
    }
}

TEST(DrawForPrint, SameResultAsTheScreen) {
    struct {
        CRect dest;
        double zoom;
        int panX, panY;
    } cases[] = {
        {{2, 3, 22, 13}, 1.0, 0, 0},
        {{0, 0, 12, 9}, 2.0, 3, -2}, // a zoomed, panned part
        {{0, 0, 30, 20}, 3.0, 0, 0},
    };
    for (const auto& c : cases) {
        for (bool trueColor : {true, false}) {
            CPicture picture;
            picture.m_bTrueColor = trueColor;
            auto block = CreateSystemPaletteBlock(SystemPaletteEntries().data());
            CImageBuffer source;
            FillBuffer(source, 11, 7, PatternColor);
            if (!trueColor) {
                // Indices must refer to the palette the picture draws with, so it gets its block
                // and becomes the buffer's owner before the conversion.
                picture.SetPaletteBlock(block.get());
                source.m_pOwner = &picture;
                source.Convert(PixelIndexed8);
            }
            picture.SetImage(source);
            picture.m_dZoom = c.zoom;
            picture.m_nPanX = c.panX;
            picture.m_nPanY = c.panY;
            Canvas screen(30, 20);
            Canvas paper(30, 20);
            picture.Draw(screen.dc, c.dest);
            picture.DrawForPrint(paper.dc, c.dest);
            // Compares the full canvas, so the bands and the untouched white around `dest` must
            // agree as well.
            for (int y = 0; y < 20; ++y) {
                for (int x = 0; x < 30; ++x) {
                    ASSERT_EQ(paper.At(x, y), screen.At(x, y))
                        << x << "," << y << (trueColor ? " 24-bit" : " 8-bit");
                }
            }
        }
    }
}

TEST(Draw, StaysInsideTheContextsClip) {
    CPicture picture;
    MakePattern(picture);
    Canvas canvas(30, 20);
    // Logical (0, 0) at (10, 5), clipped to logical (0, 0, 6, 4).
    canvas.dc.SetOriginAndClip({10, 5}, CRect(0, 0, 6, 4));
    // The 16 x 12 destination centres the 8 x 6 picture at logical (0, 0), since -4 + (16 - 8) / 2
    // = 0 and -3 + (12 - 6) / 2 = 0. The clip then cuts off its last two columns and rows and all
    // of the bands.
    picture.Draw(canvas.dc, CRect(-4, -3, 12, 9));
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 30; ++x) {
            // The clip in bitmap pixels: 6 x 4 from the origin (10, 5).
            bool inside = x >= 10 && x < 16 && y >= 5 && y < 9;
            if (inside) {
                // Drawn at logical (0, 0): the picture's (4, 3) image pixel lands there.
                ASSERT_EQ(canvas.At(x, y), PatternColor(x - 10, y - 5)) << x << "," << y;
            } else {
                ASSERT_EQ(canvas.At(x, y), (Rgb{255, 255, 255})) << x << "," << y;
            }
        }
    }
}

} // namespace

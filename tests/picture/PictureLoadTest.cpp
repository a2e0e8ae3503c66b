// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of loading a picture from its file, its recorded turn and 8-bit reduction, and copies.
#include <gtest/gtest.h>

#include "PictureTestSupport.h"
#include "imaging/PaletteBlock.h"
#include "platform/SystemPalette.h"
#include "support/TempFolder.h"

#include <atomic>
#include <cstring>

namespace {

// Loads small generated JPEGs into pictures and checks the pixels, the DIB header, the palette and
// the recorded state that result. The tests built on this fixture go through a real file: they set
// m_strFile, optionally parse a state line, call Load and then sample the image. The SetImage,
// Turn and copy tests need no file and start from a buffer filled with PatternColor, so that a
// pixel can be traced to its old position. Throughout, the image block, its stride and the header
// must describe the same layout, and the image must name the picture holding it as its owner.
class PictureLoadTest : public ::testing::Test {
protected:
    // A 192 x 128 quadrant picture on disk.
    std::string WritePicture(int w = 192, int h = 128) {
        return m_temp.WriteFile("pic.jpg", EncodeTestJpeg(w, h));
    }
    // GoogleTest builds a new fixture object for each TEST_F, so no two tests share this folder,
    // and the fixed name pic.jpg cannot clash between them.
    CTempFolder m_temp;
};

TEST_F(PictureLoadTest, TrueColourAtFullAndThumbnailSize) {
    CPicture picture;
    picture.m_strFile = WritePicture();
    ASSERT_TRUE(picture.Load(true, true, nullptr));
    EXPECT_TRUE(picture.m_bLoaded);
    EXPECT_EQ(picture.m_image.m_rcImage, CRect(0, 0, 192, 128));
    EXPECT_EQ(picture.m_image.m_nFormat, PixelBGR24);
    EXPECT_TRUE(QuadrantsMatch(ImageSampler(picture), 0, 0, 192, 128));
    BITMAPINFOHEADER header = picture.DibInfoHeader();
    // 40 bytes of BITMAPINFOHEADER plus a single 4-byte colour entry; a 24-bit picture needs no
    // colour table, hence also the null palette below.
    EXPECT_EQ(picture.m_pDibHeader.size(), 44u);
    EXPECT_EQ(header.biBitCount, 24);
    EXPECT_EQ(header.biWidth, 192);
    EXPECT_EQ(header.biHeight, 128);
    EXPECT_TRUE(picture.m_hPalette.IsNull());

    // The second load runs on the already loaded picture, so it also shows that a full-size image
    // is replaced by the smaller one, here 192 x 128 halved to 96 x 64.
    ASSERT_TRUE(picture.Load(false, true, nullptr));
    EXPECT_EQ(picture.m_image.m_rcImage, CRect(0, 0, 96, 64)) << "the smallest decode size";
    EXPECT_TRUE(QuadrantsMatch(ImageSampler(picture), 0, 0, 96, 64));
}

// Positive angles turn counter-clockwise, so 270 ends up as the same picture as -90, and -270 as
// the same as 90. Quarter turns exchange 192 x 128 for 128 x 192, while a half turn keeps the
// sides.
TEST_F(PictureLoadTest, RecordedTurnIsApplied) {
    struct {
        int rotation;
        Turn turn;
        bool sidesExchanged;
    } cases[] = {
        {90, Turn::Left, true},   {-90, Turn::Right, true}, {180, Turn::Half, false},
        {270, Turn::Right, true}, {-270, Turn::Left, true}, {0, Turn::None, false},
    };
    const std::string file = WritePicture();
    for (const auto& c : cases) {
        CPicture picture;
        picture.m_strFile = file;
        // The turn is the seventh value of the record, and it has to be parsed before Load, which
        // applies it to the decoded pixels.
        picture.ParseState("0,0,0,0,0,0," + std::to_string(c.rotation) + ",0;100;0,0;0", true);
        ASSERT_TRUE(picture.Load(true, true, nullptr)) << c.rotation;
        int w = c.sidesExchanged ? 128 : 192;
        int h = c.sidesExchanged ? 192 : 128;
        EXPECT_EQ(picture.m_image.m_rcImage, CRect(0, 0, w, h)) << c.rotation;
        EXPECT_TRUE(QuadrantsMatch(ImageSampler(picture), 0, 0, w, h, c.turn)) << c.rotation;
        EXPECT_EQ(picture.DibInfoHeader().biWidth, w);
        // The recorded angle stays as it was written: 270 is not rewritten as -90, and applying it
        // while loading does not add it a second time.
        EXPECT_EQ(picture.m_nRotation, c.rotation);
        EXPECT_FALSE(picture.m_bModified) << "loading is not an edit";
    }
}

// Two kinds of failure are told apart. An empty name is refused before the picture is touched,
// whereas a file that cannot be decoded costs the picture its previous image and its loaded flag.
TEST_F(PictureLoadTest, FailuresAndTheEmptyName) {
    CPicture picture;
    EXPECT_FALSE(picture.Load(true, true, nullptr)) << "no file name";
    EXPECT_FALSE(picture.m_bLoaded);

    picture.m_strFile = WritePicture();
    ASSERT_TRUE(picture.Load(true, true, nullptr));
    picture.m_strFile.clear();
    EXPECT_FALSE(picture.Load(true, true, nullptr));
    EXPECT_TRUE(picture.m_bLoaded) << "an empty name changes nothing";
    EXPECT_TRUE(picture.m_image.HasPixels());

    // Only the first pass starts from a loaded picture and so proves the release; the later ones
    // show that failing again on an empty picture is harmless to its state.
    for (const char* contents : {"", "not a JPEG at all", "\xFF\xD8\xFF\xE0"}) {
        picture.m_strFile = m_temp.WriteFile("bad.jpg", contents);
        EXPECT_FALSE(picture.Load(true, true, nullptr));
        EXPECT_FALSE(picture.m_bLoaded);
        EXPECT_FALSE(picture.m_image.HasPixels()) << "the previous image is released";
    }
    picture.m_strFile = m_temp / "missing.jpg";
    EXPECT_FALSE(picture.Load(false, true, nullptr));
}

// A decode whose flag says nobody wants it any more stops instead of running to its end.
TEST_F(PictureLoadTest, ADecodeNoLongerWantedStops) {
    const std::string file = WritePicture();
    for (const bool abandoned : {false, true}) {
        SCOPED_TRACE(abandoned);
        // The flag is set before Load starts, which makes the outcome independent of timing. It is
        // handed over by address, so it has to outlive the call.
        const std::atomic<bool> flag{abandoned};
        CPicture picture;
        picture.m_strFile = file;
        // The same file loads when the flag is false, so the failure in the other pass comes from
        // the flag and not from the data.
        EXPECT_EQ(picture.Load(true, true, nullptr, SDecodeWait{true, &flag}), !abandoned);
        EXPECT_EQ(picture.m_image.HasPixels(), !abandoned);
    }
}

TEST_F(PictureLoadTest, EightBitModeReducesToTheSharedPalette) {
    auto block = CreateSystemPaletteBlock(SystemPaletteEntries().data());
    CPicture picture;
    picture.m_strFile = WritePicture();
    ASSERT_TRUE(picture.Load(true, false, block.get()));
    EXPECT_EQ(picture.m_image.m_nFormat, PixelIndexed8);
    ASSERT_NE(picture.m_pPaletteBlock, nullptr);
    EXPECT_EQ(0, std::memcmp(picture.m_pPaletteBlock.get(), block.get(), sizeof(LOGPALETTE256)));
    EXPECT_NE(picture.m_pPaletteBlock.get(), block.get()) << "the picture keeps its own copy";
    // 40 bytes of header plus 256 colour entries of 4 bytes: 40 + 1024 = 1064.
    EXPECT_EQ(picture.m_pDibHeader.size(), 1064u);
    EXPECT_EQ(picture.DibInfoHeader().biBitCount, 8);
    ASSERT_EQ(picture.m_hPalette.GetEntryCount(), 256);
    EXPECT_EQ(picture.m_hPalette.Entries()[100], SystemPaletteEntries()[100]);
    EXPECT_TRUE(QuadrantsMatch(ImageSampler(picture), 0, 0, 192, 128, Turn::None, 64));

    // Reloading with the picture's own block keeps its colours.
    EXPECT_TRUE(picture.Load(false, false, picture.m_pPaletteBlock.get()));
    // The block passed to that reload belongs to the picture itself, so Load must not release it
    // before its contents have been taken over. Comparing with the separate original would reveal
    // a loss.
    EXPECT_EQ(0, std::memcmp(picture.m_pPaletteBlock.get(), block.get(), sizeof(LOGPALETTE256)));
}

// With no block given, the palette has to come from the picture itself, and the block must still
// be left in m_pPaletteBlock for the indexed pixels to have a meaning.
TEST_F(PictureLoadTest, EightBitModeWithoutABlockBuildsItsOwnPalette) {
    CPicture picture;
    picture.m_strFile = WritePicture();
    ASSERT_TRUE(picture.Load(true, false, nullptr));
    EXPECT_EQ(picture.m_image.m_nFormat, PixelIndexed8);
    ASSERT_NE(picture.m_pPaletteBlock, nullptr);
    EXPECT_TRUE(QuadrantsMatch(ImageSampler(picture), 0, 0, 192, 128, Turn::None, 24));
}

// The edits below cover turn, zoom and hidden, so a field that ReloadSaved failed to restore would
// show in the formatted line. The -90 turn cancels the recorded 90, which means the image must be
// decoded and turned afresh.
TEST_F(PictureLoadTest, ReloadSavedReturnsToTheSavedLine) {
    CPicture picture;
    picture.m_strFile = WritePicture();
    picture.ParseState("0,0,0,0,0,0,90,0;100;0,0;0", true);
    ASSERT_TRUE(picture.Load(true, true, nullptr));
    ASSERT_TRUE(picture.Turn(-90, true));
    picture.m_dZoom = 1.44;
    picture.ToggleHidden();

    EXPECT_TRUE(picture.ReloadSaved());
    EXPECT_FALSE(picture.m_bModified);
    EXPECT_EQ(picture.FormatState(), "0,0,0,0,0,0,90,0;100;0,0;0");
    // The thumbnail decode gives 96 x 64, and the saved quarter turn exchanges the sides.
    EXPECT_EQ(picture.m_image.m_rcImage, CRect(0, 0, 64, 96)) << "thumbnail size, turned again";
    EXPECT_TRUE(QuadrantsMatch(ImageSampler(picture), 0, 0, 64, 96, Turn::Left));
}

TEST(SetImage, OddSizesGetARoundedHeaderAndBlock) {
    CImageBuffer source;
    FillBuffer(source, 101, 75, PatternColor);
    CPicture picture;
    ASSERT_TRUE(picture.SetImage(source));
    EXPECT_EQ(picture.m_image.m_rcImage, CRect(0, 0, 101, 75));
    // Both header sides are rounded up to a multiple of 4: 101 becomes 104 and 75 becomes 76. The
    // image rectangle keeps the true size, so code that needs the visible picture must not read it
    // from the header.
    EXPECT_EQ(picture.DibInfoHeader().biWidth, 104);
    EXPECT_EQ(picture.DibInfoHeader().biHeight, 76);
    EXPECT_EQ(picture.m_image.m_nStride, 104 * 3) << "the stride of the header's width";
    EXPECT_TRUE(source.HasPixels()) << "the source was copied, not taken";
    EXPECT_EQ(picture.m_image.m_pOwner, &picture);
    auto sample = ImageSampler(picture);
    // The corners and one inner point: a wrong stride shifts rows further the lower they lie, so
    // the bottom corners catch what the top row would not.
    for (POINT p : {POINT{0, 0}, POINT{100, 0}, POINT{0, 74}, POINT{100, 74}, POINT{37, 51}}) {
        EXPECT_EQ(sample(p.x, p.y), PatternColor(p.x, p.y)) << p.x << "," << p.y;
    }
}

TEST(SetImage, MultipleOfFourSizesTakeTheBlockOver) {
    CImageBuffer source;
    FillBuffer(source, 100, 76, PatternColor);
    // Remembered before the call, because SetImage exchanges the buffers and source no longer
    // holds this block afterwards.
    const std::uint8_t* block = source.m_pBlock;
    CPicture picture;
    ASSERT_TRUE(picture.SetImage(source));
    EXPECT_EQ(picture.m_image.m_pBlock, block);
    EXPECT_FALSE(source.HasPixels()) << "the source received the picture's empty image";
    EXPECT_EQ(picture.DibInfoHeader().biWidth, 100);
    EXPECT_EQ(picture.DibInfoHeader().biHeight, 76);

    // A block laid out larger than its image is copied, even at a multiple of 4.
    CImageBuffer wide;
    FillBuffer(wide, 104, 76, PatternColor);
    // Only the image rectangle shrinks; the rows in the block are still laid out for 104 pixels.
    // The header will state 100, so taking this block over would skew the rows.
    wide.m_rcImage = CRect(0, 0, 100, 76);
    ASSERT_TRUE(picture.SetImage(wide));
    EXPECT_NE(picture.m_image.m_pBlock, wide.m_pBlock);
    EXPECT_EQ(picture.m_image.m_nStride, 100 * 3);
    EXPECT_EQ(ImageSampler(picture)(99, 75), PatternColor(99, 75));
}

TEST(Turn, PixelsRotationAndPan) {
    // A turn of 90 maps the pan (x, y) to (y, -x), so (10, 4) becomes (4, -10); a turn of -90 maps
    // it to (-y, x), giving (-4, 10). Angles are kept as the remainder of 360 with their sign: 270
    // + 90 gives 0, but 0 - 90 stays -90. For the damaged value, 2147483647 leaves 127, and 127 +
    // 90 = 217.
    struct {
        int angle, rotationBefore, rotationAfter;
        POINT pan, panAfter;
    } cases[] = {
        {90, 270, 0, {10, 4}, {4, -10}},
        {-90, 0, -90, {10, 4}, {-4, 10}},
        {90, 0, 90, {0, 0}, {0, 0}},
        {-90, -270, 0, {-3, 7}, {-7, -3}},
        {90, 180, 270, {1, 2}, {2, -1}},
        {90, 2147483647, 217, {0, 0}, {0, 0}}, // a damaged rotation: no overflow
    };
    for (const auto& c : cases) {
        CImageBuffer source;
        FillBuffer(source, 6, 5, PatternColor);
        CPicture picture;
        picture.SetImage(source);
        picture.m_nRotation = c.rotationBefore;
        picture.m_nPanX = c.pan.x;
        picture.m_nPanY = c.pan.y;
        ASSERT_TRUE(picture.Turn(c.angle, true));
        EXPECT_EQ(picture.m_nRotation, c.rotationAfter) << c.angle << " from " << c.rotationBefore;
        EXPECT_EQ(picture.m_transform.m_nRotation, c.rotationAfter);
        EXPECT_TRUE(picture.m_bModified);
        EXPECT_EQ(picture.m_nPanX, c.panAfter.x);
        EXPECT_EQ(picture.m_nPanY, c.panAfter.y);
        EXPECT_EQ(picture.m_image.m_rcImage, CRect(0, 0, 5, 6));
        // The turned image is 5 x 6, and both sides round up to 8. Before the turn the header was
        // 8 x 8 as well, so the image rectangle above is what proves the exchange.
        EXPECT_EQ(picture.DibInfoHeader().biWidth, 8) << "rebuilt for the turned size";
        EXPECT_EQ(picture.DibInfoHeader().biHeight, 8);
        // A counter-clockwise turn brings the top-right pixel to the top-left corner.
        Rgb corner = c.angle > 0 ? PatternColor(5, 0) : PatternColor(0, 4);
        // In the clockwise case the bottom-left pixel, (0, 4) in the 6 x 5 source, arrives at the
        // top-left corner.
        EXPECT_EQ(ImageSampler(picture)(0, 0), corner);
    }

    // Without recording, the printout turns but the saved state does not.
    CImageBuffer source;
    FillBuffer(source, 6, 5, PatternColor);
    CPicture picture;
    picture.SetImage(source);
    ASSERT_TRUE(picture.Turn(90, false));
    EXPECT_EQ(picture.m_nRotation, 0);
    EXPECT_FALSE(picture.m_bModified);
    ASSERT_TRUE(picture.Turn(-90, false));
    auto sample = ImageSampler(picture);
    EXPECT_EQ(sample(3, 2), PatternColor(3, 2)) << "turning back restores every pixel";
}

TEST(PictureCopy, CopiesStateAndImage) {
    auto block = CreateSystemPaletteBlock(SystemPaletteEntries().data());
    CImageBuffer source;
    FillBuffer(source, 7, 3, PatternColor);
    CPicture original;
    original.m_bTrueColor = 0;
    original.SetPaletteBlock(block.get());
    // The order matters: the palette block is set and the owner linked before the conversion to 8
    // bits, because the indexes it produces mean something only together with that palette.
    source.m_pOwner = &original;
    source.Convert(PixelIndexed8);
    original.SetImage(source);
    original.ParseState("0,0,0,0,0,0,90,0;120;-15,8;1", true);
    original.m_strFile = "a.jpg";

    CPicture copy(original);
    CPicture assigned;
    assigned = original;
    // Copy construction and assignment are separate paths and have to give the same result.
    for (CPicture* p : {&copy, &assigned}) {
        EXPECT_EQ(p->FormatState(), original.FormatState());
        EXPECT_EQ(p->m_strSavedState, original.m_strSavedState);
        EXPECT_EQ(p->m_strFile, "a.jpg");
        ASSERT_TRUE(p->m_image.HasPixels());
        EXPECT_NE(p->m_image.m_pBlock, original.m_image.m_pBlock);
        // Were the pointer copied along with the other fields, the copy's image would refer to the
        // original, and would dangle once that is destroyed.
        EXPECT_EQ(p->m_image.m_pOwner, p);
        EXPECT_EQ(p->m_pDibHeader, original.m_pDibHeader);
        EXPECT_EQ(p->m_hPalette, original.m_hPalette);
        EXPECT_EQ(ImageSampler(*p)(6, 2), ImageSampler(original)(6, 2));
    }

    // A true-colour picture of odd width: the copy's block keeps the layout its header states.
    CImageBuffer odd;
    FillBuffer(odd, 101, 75, PatternColor);
    CPicture wide;
    wide.SetImage(odd);
    CPicture wideCopy(wide);
    EXPECT_EQ(wideCopy.m_pDibHeader, wide.m_pDibHeader);
    // Copying only the 101 visible columns into a tighter block would disagree with the copied
    // header, which states 104. The last pixel of the last row, checked next, is where such an
    // error is largest.
    EXPECT_EQ(wideCopy.m_image.m_nStride, 104 * 3);
    EXPECT_EQ(ImageSampler(wideCopy)(100, 74), PatternColor(100, 74));

    // A picture never loaded copies as one.
    CPicture empty;
    CPicture emptyCopy(empty);
    EXPECT_FALSE(emptyCopy.m_image.HasPixels());
    EXPECT_TRUE(emptyCopy.m_pDibHeader.empty());
}

} // namespace

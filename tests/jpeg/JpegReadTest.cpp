// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of JPEG decoding: the size list, every scaled size, colour spaces and broken files.
#include "JpegWriter.h"
#include "jpeg/JpegFile.h"
#include "support/TempFolder.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Every sample is the same grey, 90, so callers vary nothing but the picture's size. The width is
// widened to size_t before the multiplication, so the byte count is not computed in int.
std::string Flat(int w, int h) {
    return EncodeJpegBytes(w, h, 1, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h, 90));
}

// Decodes `path` the way the picture load does, at the listed size `index` (-1: the largest).
bool DecodeAt(const std::string& path, int index, CImageBuffer& buffer, int format = PixelBGR24) {
    CJpegFile codec;
    if (!codec.Open(path, CJpegFile::modeRead)) {
        return false;
    }
    codec.BuildSizeList();
    // The index counts in the sorted list, so the sort has to come before the lookup: 0 is then
    // the narrowest size.
    codec.m_sizes.SortByWidth();
    SIZE size = index < 0 ? codec.m_sizes.Largest() : codec.m_sizes[index];
    // The codec is asked for RGB whatever `format` says. The order of the bytes is set on the
    // buffer below, and Read has to deliver the pixels in that order.
    codec.SetOutput(size, PixelRGB24);
    buffer.SetFormat(nullptr, format);
    // The rectangle takes the listed size, which can be a column or a row less than the decoder
    // puts out. It is set before FitAllocRect, which works from it.
    buffer.m_rcImage = CRect(0, 0, size.cx, size.cy);
    buffer.FitAllocRect();
    bool ok = codec.Read(buffer);
    codec.Close();
    return ok;
}

Rgb PixelOf(const CImageBuffer& buffer, int x, int y) {
    const std::uint8_t* p = buffer.PixelAddress(x, y);
    // Both layouts are brought to red, green, blue here, so buffers of different byte order can be
    // compared directly. Any format but PixelBGR24 is read as red first.
    return buffer.m_nFormat == PixelBGR24 ? Rgb{p[2], p[1], p[0]} : Rgb{p[0], p[1], p[2]};
}

PixelSampler SamplerOf(const CImageBuffer& buffer) {
    // The sampler holds a reference to the buffer and copies no pixels, so it must not outlive the
    // buffer.
    return [&buffer](int x, int y) { return PixelOf(buffer, x, y); };
}

} // namespace

TEST(JpegSizes, ListsTheScaledSizesThatStayAtLeast64) {
    struct Case {
        int w, h;
        std::vector<std::pair<int, int>> sorted;
    };
    // Halving rounds down and stops at 1/8: 1537 x 1025 gives 192 x 128, and 1536 x 1024 does not
    // go on to 96 x 64. Both sides count towards the limit: 128 x 64 has no half size because 64 x
    // 32 is too low, while 128 x 128 keeps 64 x 64.
    const Case cases[] = {
        {1536, 1024, {{192, 128}, {384, 256}, {768, 512}, {1536, 1024}}},
        {1537, 1025, {{192, 128}, {384, 256}, {768, 512}, {1537, 1025}}},
        {100, 80, {{100, 80}}},
        {128, 64, {{128, 64}}},
        {128, 128, {{64, 64}, {128, 128}}},
    };
    CTempFolder folder;
    for (const Case& c : cases) {
        std::string path = folder.WriteFile("p.jpg", Flat(c.w, c.h));
        CJpegFile codec;
        ASSERT_TRUE(codec.Open(path, CJpegFile::modeRead));
        EXPECT_EQ(codec.m_nImageWidth, c.w);
        EXPECT_EQ(codec.m_nComponents, 1);
        codec.BuildSizeList();
        codec.m_sizes.SortByWidth();
        std::vector<std::pair<int, int>> got;
        got.reserve(codec.m_sizes.GetSize());
        for (int i = 0; i < codec.m_sizes.GetSize(); ++i) {
            got.emplace_back(codec.m_sizes[i].cx, codec.m_sizes[i].cy);
        }
        EXPECT_EQ(got, c.sorted) << c.w << "x" << c.h;
        SIZE largest = codec.m_sizes.Largest();
        EXPECT_EQ(largest.cx, c.w);
        EXPECT_EQ(largest.cy, c.h);

        // The smallest size picks its scale; a width no halving reaches keeps the last one.
        ASSERT_TRUE(codec.SetOutput(codec.m_sizes[0], PixelRGB24));
        // Whole division gives the denominator even when the listed size was rounded: 1537 / 192 =
        // 8, 128 / 64 = 2 and 100 / 100 = 1.
        int expected = c.w / codec.m_sizes[0].cx;
        EXPECT_EQ(codec.m_nScaleDenom, expected == 1 ? 1 : expected >= 8 ? 8 : expected);
        // A width of 1000 matches no halving of these pictures. The call still succeeds, and the
        // denominator stays as the call before left it.
        EXPECT_TRUE(codec.SetOutput({1000, 10}, PixelBGR24));
        EXPECT_EQ(codec.m_nScaleDenom, expected == 1 ? 1 : expected >= 8 ? 8 : expected);
        // The last call asked for PixelBGR24, yet the codec's own format is still PixelRGB24.
        EXPECT_EQ(codec.m_nFormat, PixelRGB24);
    }
}

TEST(JpegSizes, LargestTakesTheFirstOfEqualSums) {
    CSizeList list;
    // An empty list answers with a zero width instead of failing.
    EXPECT_EQ(list.Largest().cx, 0);
    list.Add({300, 100});
    list.Add({200, 200});
    // Both sizes add up to 400, so the one added first wins. By area 200 x 200 would win, with
    // 40000 against 30000 pixels.
    EXPECT_EQ(list.Largest().cx, 300);
    CJpegFile codec;
    EXPECT_FALSE(codec.SetOutput({10, 10}, PixelRGB24)); // nothing opened for reading
}

TEST(JpegRead, DecodesTheTestPictureAtEverySize) {
    CTempFolder folder;
    std::string path = folder.WriteFile("q.jpg", EncodeTestJpeg(512, 384, 3));
    // The list holds 128 x 96, 256 x 192 and 512 x 384, since 64 x 48 is too low. Index 2 and -1
    // therefore decode the same size, once by its place and once through Largest.
    for (int index : {0, 1, 2, -1}) {
        CImageBuffer buffer;
        ASSERT_TRUE(DecodeAt(path, index, buffer)) << index;
        EXPECT_TRUE(
            QuadrantsMatch(SamplerOf(buffer), 0, 0, buffer.Width(), buffer.Height(), Turn::None));
        // The marker must read back as the 3 given to EncodeTestJpeg, also at the smallest scale.
        EXPECT_EQ(MarkerAt(SamplerOf(buffer), 0, 0, buffer.Width(), buffer.Height()), 3);
    }
}

TEST(JpegRead, BothByteOrdersAndNarrowBuffersGetTheSamePixels) {
    CTempFolder folder;
    std::string path = folder.WriteFile("q.jpg", EncodeTestJpeg(1537, 1025, 2));
    // The 1/8 output is 193 x 129 while the list says 192 x 128: the last column and row drop.
    CImageBuffer bgr, rgb;
    ASSERT_TRUE(DecodeAt(path, 0, bgr, PixelBGR24));
    ASSERT_TRUE(DecodeAt(path, 0, rgb, PixelRGB24));
    EXPECT_EQ(bgr.m_rcImage, CRect(0, 0, 192, 128));

    CJpegFile codec;
    ASSERT_TRUE(codec.Open(path, CJpegFile::modeRead));
    codec.BuildSizeList();
    // The size is given outright and not by index, so this list needs no sorting.
    codec.SetOutput({192, 128}, PixelRGB24);
    // This rectangle is smaller than the output both ways, so Read has to clip each row at column
    // 50 and leave out the rows from 30 on.
    CImageBuffer narrow(CRect(0, 0, 50, 30));
    ASSERT_TRUE(codec.Read(narrow));
    // Both reads use the same open codec. This rectangle starts at column 20 and row 100, so
    // pixels must land by picture coordinates and not from the buffer's first byte.
    CImageBuffer offset(CRect(20, 100, 60, 200)); // reaches below the last output row
    ASSERT_TRUE(codec.Read(offset));
    codec.Close();

    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 192; ++x) {
            ASSERT_EQ(PixelOf(bgr, x, y), PixelOf(rgb, x, y)) << x << "," << y;
            if (narrow.m_rcImage.PtInRect({x, y})) {
                ASSERT_EQ(PixelOf(narrow, x, y), PixelOf(bgr, x, y)) << x << "," << y;
            }
            // PtInRect leaves out the right and bottom edges, so columns 20 to 59 are compared.
            // The rows compared are 100 to 127, as the loop ends where the output does.
            if (offset.m_rcImage.PtInRect({x, y})) {
                ASSERT_EQ(PixelOf(offset, x, y), PixelOf(bgr, x, y)) << x << "," << y;
            }
        }
    }
}

TEST(JpegRead, GreyAndInvertedCmykBecomeTrueColours) {
    const int w = 32, h = 16;
    std::vector<std::uint8_t> grey(static_cast<std::size_t>(w) * h);
    std::vector<std::uint8_t> cmyk(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The edge at x = 16 falls on a border of the 8 x 8 coding blocks. Each block is thus
            // one flat colour, which comes through the lossy coding almost unchanged.
            grey[y * w + x] = x < 16 ? 30 : 220;
            // Ink amounts: left half magenta + yellow (red), right half cyan (cyan); stored
            // inverted.
            std::uint8_t ink[4] = {0, 255, 255, 0};
            if (x >= 16) {
                ink[0] = 255;
                ink[1] = ink[2] = 0;
            }
            for (int c = 0; c < 4; ++c) {
                // Red, as ink {0, 255, 255, 0}, is stored as {255, 0, 0, 255}. A decoder that took
                // the stored values for ink amounts would get the wrong colours.
                cmyk[(y * w + x) * 4 + c] = static_cast<std::uint8_t>(255 - ink[c]);
            }
        }
    }
    CTempFolder folder;
    struct Case {
        std::string bytes;
        Rgb left, right;
    };
    const Case cases[] = {
        {EncodeJpegBytes(w, h, 1, grey), {30, 30, 30}, {220, 220, 220}},
        {EncodeJpegBytes(w, h, 4, cmyk), {255, 0, 0}, {0, 255, 255}},
    };
    for (const Case& c : cases) {
        std::string path = folder.WriteFile("c.jpg", c.bytes);
        CImageBuffer buffer;
        ASSERT_TRUE(DecodeAt(path, -1, buffer));
        EXPECT_TRUE(ColorNear(PixelOf(buffer, 4, 8), c.left, 8)) << PixelOf(buffer, 4, 8);
        EXPECT_TRUE(ColorNear(PixelOf(buffer, 28, 8), c.right, 8)) << PixelOf(buffer, 28, 8);
    }
}

TEST(JpegRead, SkipsAMarkerSegmentLongerThanTheInputBuffer) {
    // An application segment of 10000 bytes right after the start marker: skipping it must read
    // on through further buffers.
    std::string bytes = EncodeTestJpeg(128, 96, 4);
    std::string segment = "\xFF\xEF";
    const int length = 10000;
    // The length is stored high byte first: 10000 is 0x2710, so 0x27 and then 0x10.
    segment += static_cast<char>(length >> 8);
    segment += static_cast<char>(length & 0xFF);
    // A segment's length counts its own two bytes but not the marker, which leaves 9998 bytes of
    // filler.
    segment += std::string(length - 2, 'a');
    bytes.insert(2, segment);
    CTempFolder folder;
    std::string path = folder.WriteFile("long.jpg", bytes);
    CImageBuffer buffer;
    ASSERT_TRUE(DecodeAt(path, -1, buffer));
    EXPECT_TRUE(QuadrantsMatch(SamplerOf(buffer), 0, 0, 128, 96));
}

TEST(JpegRead, BrokenFilesFail) {
    CTempFolder folder;
    const std::string good = EncodeTestJpeg(256, 256, 1);
    std::string damaged = good;
    // The first two bytes, the start marker, are kept. The file still begins as a JPEG and has to
    // be refused for what follows, unlike the "not a jpeg" case.
    for (std::size_t i = 2; i < 400 && i < damaged.size(); ++i) {
        damaged[i] = static_cast<char>(0x5A);
    }
    struct Case {
        const char* name;
        std::string bytes;
        bool opens; // the header is still whole
    };
    const Case cases[] = {
        {"empty", "", false},
        {"header cut", good.substr(0, 100), false},
        {"damaged", damaged, false},
        {"not a jpeg", std::string(5000, 'x'), false},
        {"cut in the entropy data", good.substr(0, good.size() / 2), true},
        {"cut before the end marker", good.substr(0, good.size() - 2), true},
    };
    for (const Case& c : cases) {
        std::string path = folder.WriteFile("bad.jpg", c.bytes);
        CJpegFile codec;
        bool opened = codec.Open(path, CJpegFile::modeRead);
        EXPECT_EQ(opened, c.opens) << c.name;
        if (opened) {
            codec.BuildSizeList();
            codec.SetOutput(codec.m_sizes.Largest(), PixelRGB24);
            CImageBuffer buffer(CRect(0, 0, 256, 256));
            // The header was whole, so the damage shows only while decoding. Even a picture that
            // lacks just its last two bytes counts as failed.
            EXPECT_FALSE(codec.Read(buffer)) << c.name;
            // A failed read must not leave a state in which the next one seems to succeed.
            EXPECT_FALSE(codec.Read(buffer)) << c.name << ", read again";
        } else {
            EXPECT_FALSE(codec.m_bOpen) << c.name;
        }
        // Close also runs after a refused Open, so it has to cope with a codec that holds no file.
        codec.Close();
        EXPECT_FALSE(codec.m_bOpen);
    }
    CJpegFile missing;
    EXPECT_FALSE(missing.Open(folder / "none.jpg", CJpegFile::modeRead));
}

TEST(JpegRead, APictureLargerThanMemoryFailsCleanly) {
    // A small file whose frame header promises 65500 x 65500 pixels: refused from its header,
    // with nothing allocated and no file left open.
    std::string bytes = Flat(16, 16);
    std::size_t sof = bytes.find("\xFF\xC0", 0, 2);
    ASSERT_NE(sof, std::string::npos);
    // After the two marker bytes come a two-byte length and one byte of sample precision. The
    // height is therefore at offset 5 and the width at 7, each high byte first: 0xFFDC is 65500.
    for (std::size_t at : {sof + 5, sof + 7}) {
        bytes[at] = static_cast<char>(0xFF);
        bytes[at + 1] = static_cast<char>(0xDC);
    }
    CTempFolder folder;
    std::string path = folder.WriteFile("huge.jpg", bytes);
    CJpegFile codec;
    EXPECT_FALSE(codec.Open(path, CJpegFile::modeRead));
    EXPECT_FALSE(codec.m_bOpen);
    // The cost is still readable after the refusal. It shows that the budget stopped the file, and
    // not a header that failed to parse.
    EXPECT_GT(codec.m_nFullSizeCost, kDecodeBudget);
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures made to hurt: headers that declare gigapixels, component counts the reader cannot
// show, data that end early, headers padded with zeros, and files that are not files.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "imaging/Picture.h"
#include "jpeg/JpegFile.h"
#include "platform/Files.h"
#include "support/HostileJpeg.h"
#include "support/ReadLog.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <atomic>

namespace {

struct Refused {
    const char* name;
    JpegRecipe recipe;
};

JpegRecipe Bomb(int size, bool progressive, bool arithmetic, int components = 3) {
    JpegRecipe r;
    r.progressive = progressive;
    r.arithmetic = arithmetic;
    r.components = components;
    r.declaredWidth = size;
    r.declaredHeight = size;
    return r;
}

JpegRecipe Components(int n) {
    JpegRecipe r;
    r.components = n;
    return r;
}

// A baseline 8 x 8 picture of `n` components, all blocks flat, put together by hand: libjpeg
// codes no more than four components, but reads up to ten.
std::string FlatJpeg(int n) {
    std::string b("\xFF\xD8", 2);
    b += std::string("\xFF\xDB\x00\x43\x00", 5) + std::string(64, '\x01');
    b += std::string("\xFF\xC0\x00", 3) + static_cast<char>(8 + 3 * n) +
         std::string("\x08\x00\x08\x00\x08", 5) + static_cast<char>(n);
    for (int i = 1; i <= n; ++i) {
        b += std::string{static_cast<char>(i), '\x11', '\x00'};
    }
    // One code of one bit in each table: DC difference 0, and end of block.
    for (char table : {'\x00', '\x10'}) {
        b += std::string("\xFF\xC4\x00\x14", 4) + table + '\x01' + std::string(15, '\x00') + '\x00';
    }
    b += std::string("\xFF\xDA\x00", 3) + static_cast<char>(6 + 2 * n) + static_cast<char>(n);
    for (int i = 1; i <= n; ++i) {
        b += std::string{static_cast<char>(i), '\x00'};
    }
    b += std::string("\x00\x3F\x00", 3);
    // Two bits per block, padded with ones.
    const int bits = 2 * n;
    std::string data((bits + 7) / 8, '\x00');
    data.back() = static_cast<char>(0xFF >> (bits % 8 == 0 ? 8 : bits % 8));
    return b + data + "\xFF\xD9";
}

// Each of these fails to load, as thumbnail and as enlarged picture, like a corrupt file: before
// any pixels are allocated, from the header alone.
const Refused kRefused[] = {
    {"baseline 20000", Bomb(20000, false, false)},
    {"baseline 65500", Bomb(65500, false, false)},
    {"progressive 20000", Bomb(20000, true, false)},
    {"progressive 65500", Bomb(65500, true, false)},
    {"arithmetic progressive 26000", Bomb(26000, true, true)},
    {"arithmetic baseline 65500", Bomb(65500, false, true)},
    {"grey 65500", Bomb(65500, false, false, 1)},
    {"cmyk 30000", Bomb(30000, true, false, 4)},
    {"two components", Components(2)},
};

TEST(HostileJpeg, RefusedPicturesFailToLoadAndHoldNoPixels) {
    CTempFolder folder;
    for (const Refused& c : kRefused) {
        SCOPED_TRACE(c.name);
        const std::string bytes = MakeJpeg(c.recipe);
        ASSERT_FALSE(bytes.empty());
        EXPECT_LT(bytes.size(), 1500u) << "a few hundred bytes are enough";
        const std::string path = folder.WriteFile("bomb.jpg", bytes);
        for (bool fullSize : {false, true}) {
            CPicture picture;
            picture.m_strFile = path;
            EXPECT_FALSE(picture.Load(fullSize, true, nullptr));
            EXPECT_FALSE(picture.m_image.HasPixels());
            EXPECT_TRUE(picture.m_bLoadFailed);
        }
    }
}

TEST(HostileJpeg, OnlyOneThreeOrFourComponentsLoad) {
    CTempFolder folder;
    for (int n : {1, 2, 3, 4, 5, 10}) {
        SCOPED_TRACE(n);
        CPicture picture;
        picture.m_strFile = folder.WriteFile("flat.jpg", FlatJpeg(n));
        EXPECT_EQ(picture.Load(true, true, nullptr), n == 1 || n == 3 || n == 4);
    }
}

TEST(HostileJpeg, BudgetCountsTheCoefficientsOfProgressiveFiles) {
    // 12000 x 12000 without subsampling: 432 MB of pixels, 864 MB with one copy, within the
    // budget; a progressive file keeps another 864 MB of coefficients beside its pixels.
    CTempFolder folder;
    JpegRecipe recipe;
    recipe.subsampled = false;
    recipe.declaredWidth = 12000;
    recipe.declaredHeight = 12000;
    const std::string baseline = folder.WriteFile("baseline.jpg", MakeJpeg(recipe));
    recipe.progressive = true;
    const std::string progressive = folder.WriteFile("progressive.jpg", MakeJpeg(recipe));
    CJpegFile a;
    ASSERT_TRUE(a.Open(baseline, CJpegFile::modeRead));
    EXPECT_LT(a.m_nFullSizeCost, kDecodeBudget);
    CJpegFile b;
    EXPECT_FALSE(b.Open(progressive, CJpegFile::modeRead));
    EXPECT_GT(b.m_nFullSizeCost, kDecodeBudget);
}

TEST(HostileJpeg, RowsAfterTheDataAreFilledNotDecoded) {
    // 16 x 16 pixels of data under headers of 4000 x 3000: the picture loads, its first rows
    // hold the data, the rest is flat grey.
    CTempFolder folder;
    for (bool progressive : {false, true}) {
        SCOPED_TRACE(progressive ? "progressive" : "baseline");
        JpegRecipe recipe;
        recipe.progressive = progressive;
        recipe.declaredWidth = 4000;
        recipe.declaredHeight = 3000;
        const std::string path = folder.WriteFile("short.jpg", MakeJpeg(recipe));
        for (bool fullSize : {false, true}) {
            CPicture picture;
            picture.m_strFile = path;
            ASSERT_TRUE(picture.Load(fullSize, true, nullptr));
            ASSERT_TRUE(picture.m_image.HasPixels());
            const CImageBuffer& image = picture.m_image;
            EXPECT_EQ(image.Width(), fullSize ? 4000 : 500);
            for (int y : {image.Height() / 2, image.Height() - 1}) {
                const std::uint8_t* p = image.PixelAddress(image.Width() - 1, y);
                EXPECT_EQ(p[0], 128);
                EXPECT_EQ(p[1], 128);
                EXPECT_EQ(p[2], 128);
            }
        }
    }
}

TEST(HostileJpeg, ProgressiveFileOfManyEmptyScansIsRefused) {
    // A valid progressive picture followed by thousands of scans that add nothing: each would
    // cost a pass over every block.
    JpegRecipe recipe;
    recipe.progressive = true;
    recipe.width = 64;
    recipe.height = 64;
    std::string bytes = MakeJpeg(recipe);
    ASSERT_GE(bytes.size(), 2u);
    bytes.resize(bytes.size() - 2); // without its end marker
    // A refinement scan of the luminance AC coefficients 1..63 at bit 0 holding no data.
    const std::string scan("\xFF\xDA\x00\x08\x01\x01\x00\x01\x3F\x10", 10);
    for (int i = 0; i < 2000; ++i) {
        bytes += scan;
    }
    bytes += "\xFF\xD9";
    CTempFolder folder;
    CPicture picture;
    picture.m_strFile = folder.WriteFile("scans.jpg", bytes);
    EXPECT_FALSE(picture.Load(true, true, nullptr));
}

TEST(HostileJpeg, FilesThatAreNotFilesDoNotLoad) {
    // A FIFO would block the opening thread for ever; a folder or a device is no picture.
    CTempFolder folder;
    const std::string fifo = folder / "x.jpg";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string directory = folder.MakeFolder("y.jpg");
    for (const std::string& path : {fifo, directory, std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        CPicture picture;
        picture.m_strFile = path;
        EXPECT_FALSE(picture.Load(false, true, nullptr));
        EXPECT_TRUE(picture.m_bLoadFailed);
    }
}

struct Padded {
    const char* name;
    bool progressive;
    int width;
    int height;
    bool loads; // rows decoded from the zeros: the picture shows, as garbage
    bool comments = false;
};

// A header followed by 100 MB of zeros (or of comments): the decode reads no more than its
// picture can need, as thumbnail and as enlarged picture, whether the rows come out of the zeros
// or the search for the next scan finds nothing.
TEST(HostileJpeg, ZeroPaddedHeadersAreNotReadToTheirEnd) {
    const Padded cases[] = {
        {"baseline 64", false, 64, 64, true},
        {"progressive 64", true, 64, 64, false},
        {"baseline 1000", false, 1000, 800, true},
        {"progressive 4000", true, 4000, 3000, false},
        {"progressive 64 and comments", true, 64, 64, false, true},
    };
    constexpr std::uint64_t kFileSize = std::uint64_t{100} << 20;
    CTempFolder folder;
    for (const Padded& c : cases) {
        SCOPED_TRACE(c.name);
        JpegRecipe recipe;
        recipe.progressive = c.progressive;
        recipe.width = c.width;
        recipe.height = c.height;
        // Comments are written out: 16 MB of them are four times what the picture may need.
        const std::string path = WriteZeroPaddedJpeg(
            folder / "padded.jpg", recipe, c.comments ? kFileSize / 6 : kFileSize, c.comments);
        ASSERT_FALSE(path.empty());
        for (bool fullSize : {false, true}) {
            SCOPED_TRACE(fullSize ? "full size" : "thumbnail");
            CReadLog log;
            CPicture picture;
            picture.m_strFile = path;
            EXPECT_EQ(picture.Load(fullSize, true, nullptr), c.loads);
            std::uint64_t furthest = 0;
            for (const CReadLog::Read& read : log.Reads()) {
                furthest = std::max(furthest, read.offset);
            }
            EXPECT_LT(furthest, std::uint64_t{4} << 20);
        }
    }
}

// A decode abandoned while its rows are read stops at its next read: one row of blocks of this
// picture takes hundreds of reads.
TEST(HostileJpeg, AnAbandonedDecodeStopsAtItsNextRead) {
    CTempFolder folder;
    JpegRecipe recipe;
    recipe.width = 60000;
    recipe.height = 16;
    const std::string path =
        WriteZeroPaddedJpeg(folder / "wide.jpg", recipe, std::uint64_t{100} << 20);
    ASSERT_FALSE(path.empty());
    std::atomic<bool> abandoned{false};
    std::atomic<int> reads{0};
    constexpr int kAbandonAt = 3;
    SetFileReadHook([&](const std::string&, std::uint64_t, std::size_t) {
        if (reads.fetch_add(1) + 1 == kAbandonAt) {
            abandoned.store(true);
        }
    });
    CPicture picture;
    picture.m_strFile = path;
    const bool loaded = picture.Load(false, true, nullptr, SDecodeWait{true, &abandoned});
    SetFileReadHook({});
    EXPECT_FALSE(loaded);
    EXPECT_EQ(reads.load(), kAbandonAt);
}

} // namespace

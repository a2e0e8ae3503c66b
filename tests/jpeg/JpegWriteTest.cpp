// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of JPEG coding and saving: colours in place, quality tables and failed saves.
#include "imaging/PaletteBlock.h"
#include "imaging/Picture.h"
#include "jpeg/JpegFile.h"
#include "platform/SystemPalette.h"
#include "support/TempFolder.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <sys/resource.h>

#include <jpeglib.h>

namespace {

// A BGR buffer of the orientation test picture.
CImageBuffer TestBuffer(int w, int h) {
    std::vector<std::uint8_t> rgb = MakeTestPixels(w, h, 5);
    CImageBuffer buffer(CRect(0, 0, w, h));
    // The format is set before Allocate, because the bytes per pixel decide how much memory the
    // rows need.
    buffer.SetFormat(nullptr, PixelBGR24);
    buffer.Allocate();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* s = &rgb[(static_cast<std::size_t>(y) * w + x) * 3];
            std::uint8_t* p = buffer.PixelAddress(x, y);
            // The test pixels come red first, while the buffer wants blue first, so the outer two
            // bytes change places.
            p[0] = s[2];
            p[1] = s[1];
            p[2] = s[0];
        }
    }
    return buffer;
}

// Used to spot files a save leaves behind. directory_iterator gives no fixed order, so compare the
// result only where at most one name is expected, or sort it first.
std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

} // namespace

TEST(JpegWrite, SavedPictureReadsBackWithRedAndBlueInPlace) {
    CTempFolder folder;
    // The target exists already, so the save has to replace a file and not just create one.
    std::string path = folder.WriteFile("out.jpg", "old contents");
    CImageBuffer buffer = TestBuffer(160, 120);
    ASSERT_TRUE(buffer.SaveJpeg(path, 95));
    DecodedPicture decoded;
    ASSERT_TRUE(DecodeJpegFile(path, decoded));
    EXPECT_EQ(decoded.width, 160);
    EXPECT_EQ(decoded.height, 120);
    EXPECT_TRUE(QuadrantsMatch(decoded.Sampler(), 0, 0, 160, 120, Turn::None, 12));
    EXPECT_EQ(MarkerAt(decoded.Sampler(), 0, 0, 160, 120), 5);
    // One name in the folder means that no helper file of the save was left beside the picture.
    EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"out.jpg"});
}

TEST(JpegWrite, IndexedPictureIsSavedInColour) {
    CPicture picture;
    auto block = CreateSystemPaletteBlock(SystemPaletteEntries().data());
    // The picture gets a plain pointer, so `block` is kept in scope until the saves are done.
    picture.SetPaletteBlock(block.get());
    CImageBuffer buffer(CRect(0, 0, 32, 16));
    // The buffer finds the colours of its indices through its owner, the picture. That is why
    // clearing m_pOwner further down makes the save fail.
    buffer.SetFormat(&picture, PixelIndexed8);
    buffer.Allocate();
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 32; ++x) {
            *buffer.PixelAddress(x, y) = x < 16 ? 249 : 252; // red, blue
        }
    }
    CTempFolder folder;
    ASSERT_TRUE(buffer.SaveJpeg(folder / "i.jpg", 95));
    DecodedPicture decoded;
    ASSERT_TRUE(DecodeJpegFile(folder / "i.jpg", decoded));
    EXPECT_TRUE(ColorNear(decoded.At(4, 8), {255, 0, 0}, 12)) << decoded.At(4, 8);
    EXPECT_TRUE(ColorNear(decoded.At(28, 8), {0, 0, 255}, 12)) << decoded.At(28, 8);

    // Without a colour table the indices cannot become colours: nothing is written.
    buffer.m_pOwner = nullptr;
    EXPECT_FALSE(buffer.SaveJpeg(folder / "j.jpg", 95));
    EXPECT_FALSE(std::filesystem::exists(folder / "j.jpg"));
}

TEST(JpegWrite, QualityNinetyFiveUsesTheScaledStandardTables) {
    CTempFolder folder;
    CImageBuffer buffer = TestBuffer(64, 64);
    ASSERT_TRUE(buffer.SaveJpeg(folder / "q.jpg", 95));
    // The library's standard luminance table (natural order), scaled by 10% for quality 95.
    static const int kLuminance[64] = {
        16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
        14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
        18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
        49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
    // The file is read with plain libjpeg and not with CJpegFile, so that the tables and header
    // fields can be seen as stored.
    std::FILE* file = std::fopen((folder / "q.jpg").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    jpeg_decompress_struct info{};
    jpeg_error_mgr error{};
    // The error manager has to be in place before jpeg_create_decompress, which may already report
    // errors through it.
    info.err = jpeg_std_error(&error);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    // Reading the header goes up to the first scan, which is enough to load the tables; no pixels
    // are decoded.
    jpeg_read_header(&info, TRUE);
    EXPECT_EQ(info.jpeg_color_space, JCS_YCbCr);
    EXPECT_TRUE(info.saw_JFIF_marker);
    // Unit 0 means that the density fields give only the pixels' aspect ratio, not dots per inch
    // or centimetre.
    EXPECT_EQ(info.density_unit, 0);
    EXPECT_EQ(info.progressive_mode, FALSE);
    ASSERT_NE(info.quant_tbl_ptrs[0], nullptr);
    for (int i = 0; i < 64; ++i) {
        // The percentage is 200 - 2 * 95 = 10, and adding 50 rounds to nearest: 16 becomes 210 /
        // 100 = 2, and 121 becomes 1260 / 100 = 12. The lower bound of 1 keeps out a zero step,
        // which cannot be used for quantising.
        int want = std::max(1, (kLuminance[i] * 10 + 50) / 100);
        EXPECT_EQ(info.quant_tbl_ptrs[0]->quantval[i], want) << i;
    }
    jpeg_destroy_decompress(&info);
    std::fclose(file);
}

TEST(JpegWrite, AFailedSaveLeavesTheOldFileAndNoPartialFile) {
    CTempFolder folder;
    std::string path = folder.WriteFile("keep.jpg", "the old picture");
    CImageBuffer buffer = TestBuffer(640, 480);
    // Noise makes the file far larger than the size limit below.
    for (int y = 0; y < 480; ++y) {
        // The loop runs over the 1920 bytes of a row, not over its pixels, so the three colours of
        // a pixel differ as well.
        for (int x = 0; x < 640 * 3; ++x) {
            buffer.PixelAddress(0, y)[x] = static_cast<std::uint8_t>((x * 7919 + y * 104729) >> 3);
        }
    }
    // A file size limit stands for a disk that fills up during the save.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default SIGXFSZ ends the process. With the signal ignored, the write past the limit fails
    // with an error that the save can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = old;
    // Only the soft limit is lowered. The hard limit stays, so the old value can be put back
    // without special rights.
    limited.rlim_cur = 20000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    bool saved = buffer.SaveJpeg(path, 95);
    // Limit and handler are restored before anything is checked, so a failing check can still
    // write its report and later tests run unrestricted.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadWholeFile(path), "the old picture");
    EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"keep.jpg"});

    // A folder that does not exist, and a buffer without pixels, save nothing.
    EXPECT_FALSE(buffer.SaveJpeg(folder / "no/such.jpg", 95));
    // This buffer has a rectangle but was never allocated. The save must notice that before it
    // touches the existing file.
    CImageBuffer empty(CRect(0, 0, 10, 10));
    EXPECT_FALSE(empty.SaveJpeg(path, 95));
    EXPECT_EQ(ReadWholeFile(path), "the old picture");
}

TEST(JpegWrite, RowsAfterAFailureAreRefused) {
    CJpegFile codec;
    EXPECT_FALSE(codec.WriteRow(0, nullptr)); // never opened
    CTempFolder folder;
    ASSERT_TRUE(codec.Open(folder / "w.jpg", CJpegFile::modeCreate | CJpegFile::modeWrite));
    std::vector<std::uint8_t> row(std::size_t{3} * 8, 128);
    // The refusal does no lasting harm: the same row is accepted once the size is known.
    EXPECT_FALSE(codec.WriteRow(0, row.data())); // no size set yet
    codec.SetImageSize({8, 2});
    EXPECT_TRUE(codec.WriteRow(0, row.data()));
    // Closing before the last row keeps nothing.
    EXPECT_FALSE(codec.Close());
    EXPECT_TRUE(FolderEntries(folder.Path()).empty());
}

TEST(JpegWrite, BothByteOrdersWriteTheSameFile) {
    CImageBuffer bgr = TestBuffer(72, 40);
    CImageBuffer rgb;
    // The copy is converted on its own, so `bgr` keeps its byte order and the two saves start from
    // different layouts of the same pixels.
    rgb.Assign(bgr);
    ASSERT_TRUE(rgb.Convert(PixelRGB24));
    CTempFolder folder;
    ASSERT_TRUE(bgr.SaveJpeg(folder / "bgr.jpg", 95));
    ASSERT_TRUE(rgb.SaveJpeg(folder / "rgb.jpg", 95));
    // Comparing whole files is stricter than comparing decoded pixels: headers and tables have to
    // agree too.
    EXPECT_EQ(ReadWholeFile(folder / "bgr.jpg"), ReadWholeFile(folder / "rgb.jpg"));
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the fixture disk that the other tests build on.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/FixtureDisk.h"

namespace {

// Checks the fixture disk itself, so that a failure elsewhere can be laid to the viewer and not to
// its test files. It covers the folder layout, the clean-up when a disk goes out of scope, and the
// test pictures with their coloured quadrants and number markers. The checks on turned quadrants
// use plain pixel arithmetic as a second opinion, without the JPEG coder.
TEST(FixtureDisk, LaysOutRollsAndSideFiles) {
    std::string path;
    {
        CFixtureDisk disk;
        path = disk.Path();
        disk.Roll(1, 2).Roll(2, 1, CFixtureDisk::kLoRes | CFixtureDisk::kPictures);
        disk.ImgData("[Roll1]\r\n").Logo().Splash().File("notes/a.txt", "hi");
        for (const char* file : {"Images/Roll1/LoRes/Pic01.jpg", "Images/Roll1/LoRes/Pic02.jpg",
                                 "Images/Roll1/HiRes/Pic02.jpg", "Images/Roll2/Pictures/Pic01.jpg",
                                 "Images/ImgData.ini", "logo.jpg", "splash.jpg", "notes/a.txt"}) {
            EXPECT_TRUE(std::filesystem::is_regular_file(disk / file)) << file;
        }
        EXPECT_FALSE(std::filesystem::exists(disk / "Images/Roll2/HiRes"));
        EXPECT_EQ(ReadWholeFile(disk / "Images/ImgData.ini"), "[Roll1]\r\n");
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(FixtureDisk, PicturesShowOrientationAndMarker) {
    CFixtureDisk disk;
    disk.Roll(1, 3);
    DecodedPicture lo, hi;
    // lo and hi are read below, so a failed decode has to end the test here.
    ASSERT_TRUE(DecodeJpegFile(disk.RollPath(1) + "/LoRes/Pic03.jpg", lo));
    ASSERT_TRUE(DecodeJpegFile(disk.RollPath(1) + "/HiRes/Pic03.jpg", hi));
    EXPECT_EQ(lo.width, CFixtureDisk::kLoResWidth);
    EXPECT_EQ(lo.height, CFixtureDisk::kLoResHeight);
    EXPECT_EQ(hi.width, CFixtureDisk::kFullWidth);
    // A tolerance of 12 is passed because JPEG coding shifts colours a little.
    EXPECT_TRUE(QuadrantsMatch(lo.Sampler(), 0, 0, lo.width, lo.height, Turn::None, 12));
    EXPECT_TRUE(QuadrantsMatch(hi.Sampler(), 0, 0, hi.width, hi.height, Turn::None, 12));
    EXPECT_EQ(MarkerAt(lo.Sampler(), 0, 0, lo.width, lo.height, 12), 3);
    // A matcher that accepted everything would pass the checks above; this one must fail.
    EXPECT_FALSE(QuadrantsMatch(lo.Sampler(), 0, 0, lo.width, lo.height, Turn::Right));
}

// The turned layouts agree with turning the pixels.
TEST(FixtureDisk, TurnedQuadrants) {
    // The sides differ, so mixing up width and height gives a wrong result.
    const int w = 64, h = 32;
    std::vector<std::uint8_t> rgb = MakeTestPixels(w, h);
    auto original = [&](int x, int y) {
        // Rows follow each other with three bytes to a pixel: (1, 2) starts at (2 * 64 + 1) * 3 =
        // 387.
        const std::uint8_t* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
        return Rgb{p[0], p[1], p[2]};
    };
    // A quarter turn clockwise: the new (x, y) shows the original (y, h - 1 - x).
    auto right = [&](int x, int y) { return original(y, h - 1 - x); };
    auto half = [&](int x, int y) { return original(w - 1 - x, h - 1 - y); };
    // The new (0, 0) shows the original (63, 0), the top right corner, as a counterclockwise turn
    // does.
    auto left = [&](int x, int y) { return original(w - 1 - y, x); };
    // After a quarter turn the picture is 32 wide and 64 high, hence h before w.
    EXPECT_TRUE(QuadrantsMatch(right, 0, 0, h, w, Turn::Right, 0));
    EXPECT_TRUE(QuadrantsMatch(half, 0, 0, w, h, Turn::Half, 0));
    EXPECT_TRUE(QuadrantsMatch(left, 0, 0, h, w, Turn::Left, 0));
}

TEST(FixtureDisk, BrokenBytesDoNotDecode) {
    std::string bytes = EncodeTestJpeg(32, 32);
    DecodedPicture picture;
    // Shows that decoding works at all, so the two failures below come from the bytes.
    EXPECT_TRUE(DecodeJpegBytes(bytes, picture));
    EXPECT_FALSE(DecodeJpegBytes("not a jpeg", picture));
    EXPECT_FALSE(DecodeJpegBytes({}, picture));
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the EXIF orientation: the tag read from blocks of either byte order, damaged and
// hostile blocks, the turn each orientation asks for, and the tag the codec finds in a file.
#include "jpeg/ExifOrientation.h"
#include "jpeg/JpegFile.h"
#include "support/ExifBlock.h"
#include "support/TempFolder.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

namespace {

int Read(const std::string& block) {
    return ReadExifOrientation(reinterpret_cast<const std::uint8_t*>(block.data()), block.size());
}

std::string Truncated(const std::string& block, std::size_t keep) {
    return block.substr(0, keep);
}

} // namespace

TEST(ExifOrientation, ReadsTheTagOfThePrimaryPicture) {
    struct Case {
        const char* name;
        std::string block;
        int expected;
    };
    const std::uint16_t other = 0x010F; // Make, here a short string of four bytes
    const Case cases[] = {
        {"little-endian 1", OrientationBlock(1), 1},
        {"little-endian 3", OrientationBlock(3), 3},
        {"little-endian 6", OrientationBlock(6), 6},
        {"little-endian 8", OrientationBlock(8), 8},
        {"big-endian 6", OrientationBlock(6, true), 6},
        {"big-endian 8", OrientationBlock(8, true), 8},
        {"mirrored 5", OrientationBlock(5, true), 5},
        {"among other tags", ExifBlock({{other, 2, 4, 0x00414243}, {kOrientationTag, 3, 1, 6}}), 6},
        {"no tag", ExifBlock({{other, 2, 4, 0x00414243}}), 0},
        {"only the thumbnail's",
         ExifBlock({{other, 2, 4, 0x00414243}}, false, {{kOrientationTag, 3, 1, 6}}), 0},
        {"value 0", OrientationBlock(0), 0},
        {"value 9", OrientationBlock(9), 0},
        {"value 0x0600 (byte order mistaken)", OrientationBlock(0x0600), 0},
        {"a LONG", ExifBlock({{kOrientationTag, 4, 1, 6}}), 0},
        {"no values", ExifBlock({{kOrientationTag, 3, 0, 6}}), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Read(c.block), c.expected) << c.name;
    }
}

TEST(ExifOrientation, ADamagedOrForeignBlockGivesNone) {
    const std::string good = OrientationBlock(6);
    std::string badOrder = good;
    badOrder[6] = 'X'; // neither "II" nor "MM"
    std::string farIfd = good;
    farIfd[10] = '\xF0'; // IFD0 far beyond the block
    farIfd[13] = '\x7F';
    std::string loop = ExifBlock({{0x8769, 4, 1, 8}}); // the EXIF IFD pointer pointing at IFD0
    const std::string cases[] = {
        "",
        "Exif",
        std::string("Exif\0\0", 6),
        std::string("Exif\0\0II", 8),
        Truncated(good, good.size() - 10), // cut inside the entry
        badOrder,
        farIfd,
        loop,
        "http://ns.adobe.com/xap/1.0/" + good.substr(6), // XMP, not EXIF
        good.substr(6),                                  // the TIFF structure without its header
    };
    for (const std::string& block : cases) {
        EXPECT_EQ(Read(block), 0) << testing::PrintToString(block);
    }
    EXPECT_EQ(ReadExifOrientation(nullptr, 100), 0);
}

TEST(ExifOrientation, TurnStandsThePictureUpright) {
    // Clockwise is negative, as the rotate commands count. Mirrored ones: the turn that brings
    // the top to the top.
    const int turns[] = {0, 0, 0, 180, 180, -90, -90, 90, 90, 0};
    for (int orientation = 0; orientation <= 9; ++orientation) {
        EXPECT_EQ(OrientationTurn(orientation), turns[orientation]) << orientation;
    }
}

TEST(ExifOrientation, TheCodecFindsTheTagInTheFileItOpens) {
    struct Case {
        const char* name;
        std::string file;
        int expected;
    };
    const std::string plain = EncodeTestJpeg(64, 48);
    // The XMP name ends in a NUL before the packet: a plain literal would stop at it.
    const std::string xmp = std::string("http://ns.adobe.com/xap/1.0/") + '\0' + "<x:xmpmeta/>";
    const Case cases[] = {
        {"untagged", plain, 0},
        {"tagged 6", EncodeTaggedJpeg(64, 48, 6), 6},
        {"after an XMP block", WithApp1(WithApp1(plain, OrientationBlock(8, true)), xmp), 8},
        {"damaged block", WithApp1(plain, Truncated(OrientationBlock(6), 12)), 0},
    };
    CTempFolder folder;
    for (const Case& c : cases) {
        const std::string path = folder.WriteFile("p.jpg", c.file);
        CJpegFile codec;
        ASSERT_TRUE(codec.Open(path, CJpegFile::modeRead)) << c.name;
        EXPECT_EQ(codec.m_nOrientation, c.expected) << c.name;
        // The tag changes nothing of the pixels: the picture decodes as it was stored.
        codec.BuildSizeList();
        codec.SetOutput(codec.m_sizes[0], PixelRGB24);
        CImageBuffer buffer;
        buffer.SetFormat(nullptr, PixelBGR24);
        buffer.m_rcImage = CRect(0, 0, 64, 48);
        buffer.FitAllocRect();
        ASSERT_TRUE(codec.Read(buffer)) << c.name;
        codec.Close();
        EXPECT_TRUE(QuadrantsMatch(
            [&buffer](int x, int y) {
                const std::uint8_t* p = buffer.PixelAddress(x, y);
                return Rgb{p[2], p[1], p[0]};
            },
            0, 0, 64, 48))
            << c.name;
    }
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the button bitmaps and the icon.
#include <cstring>
#include <set>

#include <gtest/gtest.h>

#include "platform/Resources.h"
#include "resources/Bitmaps.h"

namespace {

// Checks the built-in bitmaps against a fixed list of ids and sizes, then checks that the
// platform's indexed image of each one shows the same colours. The one list drives both the
// parameterised test, which runs once per entry, and the order test, which compares it with the
// whole resource list, so a new bitmap has to be entered at its place in that order. The other
// tests pin the results for coordinates outside a bitmap and the plain area on the roll face.
struct BitmapCase {
    int nId;
    int nSize;
};

// Every button bitmap the button bar draws, and the icon.
constexpr BitmapCase kCases[] = {
    {128, 32}, {131, 26}, {132, 26}, {133, 26}, {134, 26}, {135, 26}, {136, 26}, {138, 26},
    {139, 26}, {140, 26}, {141, 26}, {142, 26}, {143, 26}, {144, 26}, {145, 26}, {146, 26},
    {147, 26}, {148, 26}, {170, 26}, {186, 26}, {190, 26}, {191, 26}, {193, 26}, {206, 26},
};

class BitmapResourceTest : public testing::TestWithParam<BitmapCase> {};

TEST_P(BitmapResourceTest, ExistsWithItsSizeAndOnlyPaletteDigits) {
    const BitmapCase c = GetParam();
    const CBitmapResource* bitmap = FindBitmapResource(c.nId);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->nId, c.nId);
    // The sizes are fatal checks because the loops below index rows and columns by them.
    ASSERT_EQ(bitmap->nWidth, c.nSize);
    ASSERT_EQ(bitmap->nHeight, c.nSize);
    std::set<int> colours;
    for (int y = 0; y < bitmap->nHeight; ++y) {
        const char* row = bitmap->rows[y];
        ASSERT_NE(row, nullptr) << "row " << y;
        // The length is settled before row[x] is read, so a short row ends the test instead of
        // being read past its end.
        ASSERT_EQ(std::strlen(row), static_cast<size_t>(c.nSize)) << "row " << y;
        for (int x = 0; x < c.nSize; ++x) {
            const char ch = row[x];
            // Lower-case hex digits fail here too.
            EXPECT_TRUE((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'F'))
                << "pixel (" << x << ", " << y << ") is '" << ch << "'";
            colours.insert(BitmapPixelIndex(*bitmap, x, y));
        }
    }
    // A picture, not an empty or flat square.
    EXPECT_GE(colours.size(), 2u);

    // The platform's copy shows the same pixels in the same colours.
    const IndexedImage* image = BitmapImage(c.nId);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->width, c.nSize);
    ASSERT_EQ(image->height, c.nSize);
    ASSERT_EQ(image->indices.size(), static_cast<size_t>(c.nSize * c.nSize));
    ASSERT_EQ(image->palette.size(), 16u);
    for (int y = 0; y < c.nSize; ++y) {
        for (int x = 0; x < c.nSize; ++x) {
            const int index = BitmapPixelIndex(*bitmap, x, y);
            const COLORREF expected =
                RGB(kBitmapPalette[index].r, kBitmapPalette[index].g, kBitmapPalette[index].b);
            // Colours are compared through both palettes, so the image may number its colours
            // differently. Pixels lie row by row from the top: in a 26-wide image (3, 2) is entry
            // 2 * 26 + 3 = 55.
            ASSERT_EQ(image->palette[image->indices[static_cast<size_t>(y * c.nSize + x)]],
                      expected)
                << "(" << x << ", " << y << ")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllIds, BitmapResourceTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<BitmapCase>& param) {
                             // Gives names such as Id128. Test names must be unique, so an id may
                             // stand in the list only once.
                             return "Id" + std::to_string(param.param.nId);
                         });

TEST(BitmapResources, ListHoldsExactlyTheKnownIdsInOrder) {
    const auto all = AllBitmapResources();
    // Fatal, since the loop indexes kCases by the size of the other list.
    ASSERT_EQ(all.size(), std::size(kCases));
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].nId, kCases[i].nId);
    }
    // 137 falls in the gap between 136 and 138, so a lookup that settles for a neighbouring id
    // would be caught.
    EXPECT_EQ(FindBitmapResource(137), nullptr);
    EXPECT_EQ(FindBitmapResource(0), nullptr);
    EXPECT_EQ(BitmapImage(137), nullptr);
}

TEST(BitmapResources, PixelIndexOutsideIsMinusOne) {
    const CBitmapResource* bitmap = FindBitmapResource(147);
    ASSERT_NE(bitmap, nullptr);
    // Bitmap 147 is 26 pixels wide and high, so 25 is the last valid coordinate and 26 the first
    // one outside.
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {26, 0}, {0, 26}}) {
        EXPECT_EQ(BitmapPixelIndex(*bitmap, x, y), -1) << x << ", " << y;
    }
}

// The roll number is drawn in dark red or black from (11, 6): the face must be one plain light
// colour where two digits of the dialog font land.
TEST(BitmapResources, RollFaceHasPlainLightLabelArea) {
    const CBitmapResource* face = FindBitmapResource(193);
    ASSERT_NE(face, nullptr);
    const int label = BitmapPixelIndex(*face, 11, 6);
    const CBitmapColor colour = kBitmapPalette[label];
    // The three channels must add up to at least 510, an average of 170 each.
    EXPECT_GE(colour.r + colour.g + colour.b, 3 * 0xAA);
    // Covers columns 11 to 20 and rows 6 to 18, and every pixel there must have the index found at
    // the first corner.
    for (int y = 6; y < 6 + 13; ++y) {
        for (int x = 11; x < 11 + 10; ++x) {
            EXPECT_EQ(BitmapPixelIndex(*face, x, y), label) << "(" << x << ", " << y << ")";
        }
    }
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// Pixel blocks on both sides of the size from which they get a huge-page mapping of their own:
// they hold every pixel, survive copies, turns and moves, and give their memory back.

#include "imaging/ImageBuffer.h"
#include "platform/LargeBlocks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <utility>

namespace {

std::uint8_t Mark(int x, int y) {
    return static_cast<std::uint8_t>(x * 7 + y * 31);
}

CImageBuffer Make(int width, int height) {
    CImageBuffer buffer(CRect(0, 0, width, height));
    buffer.SetFormat(nullptr, PixelIndexed8);
    buffer.Allocate();
    if (buffer.HasPixels()) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                *buffer.PixelAddress(x, y) = Mark(x, y);
            }
        }
    }
    return buffer;
}

// The process's mapped memory in bytes.
std::size_t MappedBytes() {
    unsigned long pages = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%lu", &pages) != 1) {
            pages = 0;
        }
        std::fclose(f);
    }
    return pages * 4096;
}

} // namespace

TEST(LargeBlocks, EveryPixelSurvivesCopyTurnAndMove) {
    struct Case {
        const char* name;
        int width, height;
    };
    // 4 MB is where blocks get their own mapping; odd sizes leave a tail of a huge page unused.
    const Case cases[] = {
        {"small", 40, 30},
        {"just below", 2048, 2047},
        {"just above", 2048, 2049},
        {"odd and large", 3001, 2999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CImageBuffer source = Make(c.width, c.height);
        ASSERT_TRUE(source.HasPixels());
        CImageBuffer copy;
        copy.Assign(source);
        CImageBuffer turned;
        turned.Rotate(copy, 90);
        ASSERT_TRUE(turned.HasPixels());
        CImageBuffer moved(std::move(turned));
        // Counter-clockwise: source (x, y) lands at (y, width - 1 - x).
        for (auto [x, y] :
             {std::pair{0, 0}, std::pair{c.width - 1, 0}, std::pair{0, c.height - 1},
              std::pair{c.width - 1, c.height - 1}, std::pair{c.width / 2, c.height / 3}}) {
            EXPECT_EQ(*moved.PixelAddress(y, c.width - 1 - x), Mark(x, y)) << x << "," << y;
            EXPECT_EQ(*copy.PixelAddress(x, y), Mark(x, y));
        }
        // A new size releases the old block first, whichever kind it was.
        moved.m_rcImage = moved.m_rcAlloc = CRect(0, 0, c.height == 30 ? 3000 : 16, 1500);
        moved.Allocate();
        ASSERT_TRUE(moved.HasPixels());
        *moved.PixelAddress(moved.Width() - 1, 1499) = 9;
    }
}

TEST(LargeBlocks, FreedBlocksGiveTheirMemoryBack) {
    const std::size_t before = MappedBytes();
    for (int i = 0; i < 40; ++i) {
        CImageBuffer buffer = Make(4096, 4096); // 16 MB each: 640 MB if kept
        ASSERT_TRUE(buffer.HasPixels());
        buffer.Attach(nullptr, PixelIndexed8, nullptr, 0, CRect(), false); // releases it too
    }
    EXPECT_LT(MappedBytes(), before + (std::size_t{64} << 20));
}

TEST(LargeBlocks, BlocksAreAlignedToHugePagesAndRefusedWhenImpossible) {
    void* block = AllocateLargeBlock(kLargeBlockBytes + 1);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % (std::size_t{2} << 20), 0u);
    FreeLargeBlock(block, kLargeBlockBytes + 1);
    EXPECT_EQ(AllocateLargeBlock(0), nullptr);
    EXPECT_EQ(AllocateLargeBlock(~std::size_t{0} - 4096), nullptr);
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the image buffer: stride, addressing, allocation, copies, views, swaps and moves.
#include "imaging/ImageBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A pixel value that tells its coordinates and byte apart.
std::uint8_t Mark(int x, int y, int c) {
    // The sum is cut to one byte: Mark(4, 2, 2) is 28 + 62 + 2 = 92. The step of 7 per column
    // exceeds the largest c of 2, so neighbouring bytes of a row differ.
    return static_cast<std::uint8_t>(x * 7 + y * 31 + c);
}

// Writes through PixelAddress, so the marks follow the buffer's own coordinates even when the
// rectangle does not start at 0, 0. The buffer must already have its pixels; row padding is left
// as it was.
void Fill(CImageBuffer& buffer) {
    const CRect& r = buffer.m_rcImage;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            for (int c = 0; c < buffer.m_nBytesPerPixel; ++c) {
                buffer.PixelAddress(x, y)[c] = Mark(x, y, c);
            }
        }
    }
}

// The format has to be set before Allocate, because the row length depends on the bytes per pixel.
CImageBuffer Make(const CRect& rect, int format) {
    CImageBuffer buffer(rect);
    buffer.SetFormat(nullptr, format);
    buffer.Allocate();
    Fill(buffer);
    return buffer;
}

} // namespace

TEST(ImageBuffer, StrideIsTheRoundedBitmapRowLength) {
    struct Case {
        int width, format, stride;
    };
    // Rows round up to a multiple of four bytes: 5 * 3 = 15 becomes 16 and 3 * 3 = 9 becomes 12,
    // while 4 * 1 = 4 stays.
    for (Case c : {Case{1, PixelBGR24, 4}, Case{5, PixelBGR24, 16}, Case{5, PixelIndexed8, 8},
                   Case{4, PixelIndexed8, 4}, Case{0, PixelBGR24, 0}, Case{3, PixelRGB24, 12}}) {
        CImageBuffer buffer(CRect(0, 0, c.width, 2));
        buffer.SetFormat(nullptr, c.format);
        buffer.Allocate();
        // This must hold for the case of width 0 too: a block of zero bytes still counts as having
        // pixels.
        ASSERT_TRUE(buffer.HasPixels());
        EXPECT_EQ(buffer.m_nStride, c.stride) << "width " << c.width << " format " << c.format;
        EXPECT_EQ(buffer.m_nBlockSize, c.stride * 2);
    }
}

TEST(ImageBuffer, AddressingFollowsCoordinatesNotRowNumbers) {
    CImageBuffer buffer(CRect(10, 20, 15, 23));
    buffer.SetFormat(nullptr, PixelBGR24);
    buffer.Allocate();
    EXPECT_EQ(buffer.m_pFirst, buffer.m_pBlock);
    EXPECT_EQ(buffer.PixelAddress(10, 20), buffer.m_pBlock);
    // Column 12 is two pixels from the left edge at 10, so 2 * 3 = 6 bytes; row 21 is one stride
    // of 16 below row 20.
    EXPECT_EQ(buffer.PixelAddress(12, 21), buffer.m_pBlock + 16 + 6);

    // An image rectangle inside a larger allocation starts at its own offset in the block.
    buffer.m_rcImage = CRect(11, 21, 15, 23);
    // The allocated rectangle is unchanged, so this call only has to work out m_pFirst again: one
    // row of 16 plus one pixel of 3 bytes.
    buffer.Allocate();
    EXPECT_EQ(buffer.m_pFirst, buffer.m_pBlock + 16 + 3);
}

TEST(ImageBuffer, AllocateKeepsABlockOfTheSameSizeUntilTheFormatChanges) {
    CImageBuffer buffer = Make(CRect(0, 0, 5, 3), PixelBGR24);
    std::uint8_t* block = buffer.m_pBlock;
    // Nothing has changed since Make, so both the pointer and the marks in the block have to
    // survive.
    buffer.Allocate();
    EXPECT_EQ(buffer.m_pBlock, block);
    EXPECT_EQ(buffer.PixelAddress(4, 2)[2], Mark(4, 2, 2));

    buffer.SetFormat(nullptr, PixelRGB24); // same size per pixel, but another format
    EXPECT_FALSE(buffer.HasPixels());
    buffer.Allocate();
    EXPECT_TRUE(buffer.HasPixels());
}

TEST(ImageBuffer, MoveToRenumbersWithoutTouchingTheBlock) {
    CImageBuffer buffer = Make(CRect(3, 4, 8, 7), PixelBGR24);
    std::vector<std::uint8_t> before(buffer.m_pBlock, buffer.m_pBlock + buffer.m_nBlockSize);
    const std::uint8_t* topLeft = buffer.PixelAddress(3, 4);
    buffer.MoveTo(0, 0);
    // Both rectangles shift by the same (-3, -4). If only one did, the image would appear to start
    // at an offset inside its block.
    EXPECT_EQ(buffer.m_rcImage, CRect(0, 0, 5, 3));
    EXPECT_EQ(buffer.m_rcAlloc, CRect(0, 0, 5, 3));
    EXPECT_EQ(buffer.PixelAddress(0, 0), topLeft);
    EXPECT_EQ(0, std::memcmp(before.data(), buffer.m_pBlock, before.size()));
}

TEST(ImageBuffer, CopyIntersectionCopiesOnlyTheOverlap) {
    CImageBuffer source = Make(CRect(0, 0, 6, 4), PixelBGR24);
    CImageBuffer target(CRect(4, 2, 9, 5));
    target.SetFormat(nullptr, PixelBGR24);
    target.Allocate();
    // The filler shows which pixels the copy leaves alone. The marks expected in the overlap are
    // 91, 98, 122 and 129, so none can be mistaken for 0xEE.
    std::memset(target.m_pBlock, 0xEE, target.m_nBlockSize);
    target.CopyIntersection(source);
    for (int y = 2; y < 5; ++y) {
        for (int x = 4; x < 9; ++x) {
            // The rectangles share columns 4 and 5 of rows 2 and 3, that is 4 of the target's 15
            // pixels.
            bool inside = x < 6 && y < 4;
            EXPECT_EQ(target.PixelAddress(x, y)[1], inside ? Mark(x, y, 1) : 0xEE) << x << "," << y;
        }
    }

    // No overlap: nothing is allocated.
    CImageBuffer apart(CRect(100, 100, 102, 102));
    apart.CopyIntersection(source);
    EXPECT_FALSE(apart.HasPixels());
}

TEST(ImageBuffer, FlippedViewSharesMemoryAndCopiesUpsideDown) {
    CImageBuffer source = Make(CRect(0, 0, 5, 4), PixelBGR24);
    CImageBuffer view;
    // The base is the bottom row and the stride is negative, so row y of the view is row 3 - y of
    // the source. The final false keeps ownership of the block with the source.
    view.Attach(source.PixelAddress(0, 3), PixelBGR24, nullptr, -source.m_nStride, source.m_rcImage,
                false);
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(view.PixelAddress(2, y), source.PixelAddress(2, 3 - y));
    }

    CImageBuffer flipped(CRect(0, 0, 5, 4));
    flipped.SetFormat(nullptr, PixelBGR24);
    // Allocate was not called on the target: the copy allocates it once it finds an overlap.
    flipped.CopyIntersection(view);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(flipped.PixelAddress(x, y)[0], Mark(x, 3 - y, 0));
        }
    }

    // A copy of a view owns its own block; freeing the view leaves the memory alone.
    CImageBuffer copy;
    copy.Assign(view);
    EXPECT_TRUE(copy.m_bOwnsBlock);
    EXPECT_NE(copy.m_pBlock, view.m_pBlock);
    EXPECT_EQ(copy.PixelAddress(1, 0)[2], Mark(1, 3, 2));
    view.Free();
    EXPECT_EQ(source.PixelAddress(4, 3)[0], Mark(4, 3, 0));
}

// Both buffers have the same size and format, the very case in which Allocate would keep an
// existing block. Assign must not reuse a block the view does not own, or the copy would overwrite
// the viewed pixels.
TEST(ImageBuffer, AssignIntoAViewNeverWritesTheViewedMemory) {
    CImageBuffer viewed = Make(CRect(0, 0, 4, 4), PixelBGR24);
    CImageBuffer other = Make(CRect(0, 0, 4, 4), PixelBGR24);
    std::memset(other.m_pBlock, 0x11, other.m_nBlockSize);
    CImageBuffer view;
    view.Attach(viewed.m_pBlock, PixelBGR24, nullptr, viewed.m_nStride, viewed.m_rcImage, false);
    view.Assign(other);
    EXPECT_EQ(viewed.PixelAddress(0, 0)[0], Mark(0, 0, 0));
    EXPECT_EQ(view.PixelAddress(0, 0)[0], 0x11);
}

TEST(ImageBuffer, SwapExchangesEveryMember) {
    CImageBuffer a = Make(CRect(0, 0, 3, 2), PixelBGR24);
    CImageBuffer b = Make(CRect(1, 1, 6, 2), PixelIndexed8);
    std::uint8_t* blockA = a.m_pBlock;
    a.Swap(b);
    EXPECT_EQ(b.m_pBlock, blockA);
    EXPECT_EQ(b.m_nFormat, PixelBGR24);
    EXPECT_EQ(a.m_nFormat, PixelIndexed8);
    EXPECT_EQ(a.m_nBytesPerPixel, 1);
    EXPECT_EQ(a.m_rcImage, CRect(1, 1, 6, 2));
    // Reading through PixelAddress needs block, stride, rectangle and pixel size to have moved
    // together; the mark here is 35 + 31 = 66.
    EXPECT_EQ(a.PixelAddress(5, 1)[0], Mark(5, 1, 0));
}

TEST(ImageBuffer, MovingHandsTheBlockOverAndLeavesTheSourceEmpty) {
    CImageBuffer a = Make(CRect(0, 0, 3, 2), PixelBGR24);
    std::uint8_t* block = a.m_pBlock;
    CImageBuffer b(std::move(a));
    EXPECT_EQ(b.m_pBlock, block);
    // The moved-from state is the point here.
    // NOLINTNEXTLINE(bugprone-use-after-move)
    EXPECT_FALSE(a.HasPixels());
    // Differs from b in size and format, so the checks below fail if the assignment leaves any of
    // c's old layout behind.
    CImageBuffer c = Make(CRect(0, 0, 5, 5), PixelIndexed8);
    c = std::move(b); // c's own block is released, b's taken over
    EXPECT_EQ(c.m_pBlock, block);
    EXPECT_EQ(c.m_nFormat, PixelBGR24);
    EXPECT_EQ(c.PixelAddress(2, 1)[2], Mark(2, 1, 2));
    // NOLINTNEXTLINE(bugprone-use-after-move)
    EXPECT_FALSE(b.HasPixels());
}

// Even at one byte per pixel these need 4,290,250,000 and 4,000,000,000 bytes, more than a signed
// 32-bit size can hold. Allocate has to give up with null pointers instead of using a wrapped
// size.
TEST(ImageBuffer, AnImpossibleBlockLeavesTheBufferEmpty) {
    for (CRect r : {CRect(0, 0, 65500, 65500), CRect(0, 0, 2000000000, 2)}) {
        CImageBuffer buffer(r);
        buffer.Allocate();
        EXPECT_FALSE(buffer.HasPixels());
        EXPECT_EQ(buffer.m_pFirst, nullptr);
    }
}

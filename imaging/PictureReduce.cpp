// SPDX-License-Identifier: GPL-3.0-or-later
// Reducing a picture to 256 colours: the optimised palette and the reduction of its pixels.
#include "imaging/ErrorDiffusion.h"
#include "imaging/PaletteBlock.h"
#include "imaging/Picture.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Component offsets of red and blue within a 24-bit pixel of the given format.
int RedOffset(int format) {
    // Every format other than PixelBGR24 counts as red first, so callers check for three-byte
    // pixels themselves.
    return format == PixelBGR24 ? 2 : 0;
}
int BlueOffset(int format) {
    return format == PixelBGR24 ? 0 : 2;
}

bool IsGrey(const PALETTEENTRY& e) {
    return e.peRed == e.peGreen && e.peGreen == e.peBlue;
}

} // namespace

// An unsuitable source gives null before the existing palette is touched. Otherwise the picture's
// block is replaced and its colour table dropped; the returned pointer stays owned by the picture.
LOGPALETTE256* CPicture::BuildOptimizedPalette(const CImageBuffer& source, int n) {
    if ((source.m_nFormat != PixelBGR24 && source.m_nFormat != PixelRGB24) || !source.HasPixels()) {
        return nullptr;
    }
    n = std::clamp(n, 1, 256);
    FreePaletteData();
    m_pPaletteBlock = NewPaletteBlock();
    // Set before the passes, because BuildPopularPalette takes its number of slots from this
    // field.
    m_pPaletteBlock->palNumEntries = static_cast<WORD>(n);

    // Bits of red, green and blue for each pass, from 4096 bins up to 32768. Finer bins split
    // colours that coarser ones merge, so a picture with few distinct colours moves on until n
    // bins hold pixels or the passes run out. Each pass overwrites the entries of the one before.
    static constexpr int kPasses[4][3] = {{4, 4, 4}, {4, 5, 4}, {4, 5, 5}, {5, 5, 5}};
    int k = 0;
    for (const auto& bits : kPasses) {
        k = BuildPopularPalette(source, m_pPaletteBlock.get(), bits[0], bits[1], bits[2]);
        if (k >= n) {
            break;
        }
    }
    // A picture whose popular colours are all grey gets the full grey ramp instead.
    if (n == 256 &&
        std::all_of(m_pPaletteBlock->palPalEntry, m_pPaletteBlock->palPalEntry + k, IsGrey)) {
        for (int i = 0; i < 256; ++i) {
            BYTE v = static_cast<BYTE>(i);
            m_pPaletteBlock->palPalEntry[i] = {v, v, v, 0};
        }
    }
    return m_pPaletteBlock.get();
}

// Counts a grid of sampled pixels into bins of r, g and b bits, keeps the fullest bins and writes
// their centre colours to the block. The result is the number of kept bins that hold at least one
// sample, which the caller compares with the number it wanted.
int CPicture::BuildPopularPalette(const CImageBuffer& source, LOGPALETTE256* block, int r, int g,
                                  int b) {
    const int bins = 1 << (r + g + b);
    std::vector<std::uint32_t> histogram(bins, 0);

    const int width = source.Width();
    const int height = source.Height();
    if (source.HasPixels() && source.m_nBytesPerPixel == 3) {
        // At most 150 rows and 150 columns are sampled whatever the size: a height of 600 gives a
        // step of 5 and 120 rows, a height of 149 a step of 1. That also keeps the counters far
        // from overflowing.
        const int stepY = height / 150 + 1;
        const int stepX = width / 150 + 1;
        const int ro = RedOffset(source.m_nFormat);
        const int bo = BlueOffset(source.m_nFormat);
        for (int dy = 0; dy < height; dy += stepY) {
            const std::uint8_t* row =
                source.PixelAddress(source.m_rcImage.left, source.m_rcImage.top + dy);
            for (int dx = 0; dx < width; dx += stepX) {
                const std::uint8_t* p = row + std::ptrdiff_t{3} * dx;
                // Red takes the low bits, then green, then blue. With 4, 5 and 4 bits, red 200,
                // green 100, blue 50 gives 12 + (12 << 4) + (3 << 9) = 1740.
                int bin =
                    (p[ro] >> (8 - r)) + ((p[1] >> (8 - g)) << r) + ((p[bo] >> (8 - b)) << (r + g));
                ++histogram[bin];
            }
        }
    }

    // The n most frequent bins; a bin replaces the smallest slot only when strictly greater, so
    // the first n bins fill the slots in order even when empty.
    const int n = std::clamp<int>(block->palNumEntries, 1, 256);
    struct Slot {
        int bin;
        // Signed and wider than the histogram's counters, so that the starting -1 compares as less
        // than an empty bin's 0. In a 32-bit int it would convert to the largest unsigned value
        // and no bin would get in.
        std::int64_t count;
    };
    std::vector<Slot> slots(n, Slot{0, -1});
    int minSlot = 0;
    for (int bin = 0; bin < bins; ++bin) {
        if (histogram[bin] > slots[minSlot].count) {
            slots[minSlot] = {bin, histogram[bin]};
            // The smallest slot has to be found again after each replacement; among equal counts
            // the lowest slot is taken.
            minSlot = 0;
            for (int j = 1; j < n; ++j) {
                if (slots[j].count < slots[minSlot].count) {
                    minSlot = j;
                }
            }
        }
    }

    int populated = 0;
    for (int j = 0; j < n; ++j) {
        const int bin = slots[j].bin;
        // Undoes the packing and adds half a bin, so the entry lies mid-bin. The mask drops the
        // components above the wanted one. Bin 1740 from 4, 5 and 4 bits comes back as red 192 + 8
        // = 200, green 96 + 4 = 100, blue 48 + 8 = 56.
        auto centre = [](int value, int bits) {
            return static_cast<BYTE>(((value & ((1 << bits) - 1)) << (8 - bits)) +
                                     (1 << (7 - bits)));
        };
        block->palPalEntry[j] = {centre(bin, r), centre(bin >> r, g), centre(bin >> (r + g), b), 0};
        if (slots[j].count > 0) {
            ++populated;
        }
    }
    return populated;
}

// Without a block the picture's own is used, and without that one is built from the source, which
// then stays as the picture's palette. When the result is false, no target pixel has been written.
bool CPicture::ReduceToPalette(const CImageBuffer& source, CImageBuffer& target,
                               const LOGPALETTE256* block) {
    if (source.m_nBytesPerPixel != 3 || target.m_nBytesPerPixel != 1) {
        return false;
    }
    if (block == nullptr) {
        block = m_pPaletteBlock.get();
        if (block == nullptr) {
            block = BuildOptimizedPalette(source, 256);
            if (block == nullptr) {
                return false;
            }
        }
    }
    if (!source.HasPixels() || !target.HasPixels()) {
        return false;
    }
    // The target is meant to have the source's image rectangle; never write outside its own.
    const int width = std::min(source.Width(), target.Width());
    const int height = std::min(source.Height(), target.Height());

    // The clamp keeps the copy within the 256 entries and leaves the search at least one colour,
    // even for a block that declares none.
    const int n = std::clamp<int>(block->palNumEntries, 1, 256);
    PaletteRgb palette[256] = {};
    for (int i = 0; i < n; ++i) {
        const PALETTEENTRY& e = block->palPalEntry[i];
        palette[i] = {e.peRed, e.peGreen, e.peBlue};
    }
    auto cache = std::make_unique<SColorCache>();
    const CPaletteSearch search(palette, n);
    const bool blueFirst = source.m_nFormat == PixelBGR24;
    // Each buffer is addressed from its own corner, so the two rectangles may have different
    // origins.
    const int left = source.m_rcImage.left, top = source.m_rcImage.top;
    const int targetLeft = target.m_rcImage.left, targetTop = target.m_rcImage.top;
    if (width > 0 && height > 0) {
        DiffuseRows<std::int8_t, 4>(source.PixelAddress(left, top), source.m_nStride,
                                    target.PixelAddress(targetLeft, targetTop), target.m_nStride,
                                    width, height, blueFirst, *cache, palette, search);
    }
    return true;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Conversions of pixel runs between the pixel formats, and the nearest-colour searches.
#include "imaging/PixelConvert.h"

#include "imaging/ErrorDiffusion.h"
#include "imaging/ImageBuffer.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Squared-distance search shared by the block and table forms. Entry i gives (red, green, blue)
// through get(i); the green difference alone skips most full distances.
template <typename Get> int Nearest(int n, Get get, int r, int g, int b, int& distance) {
    // Entry 0 is read unconditionally as the first candidate, so n must be at least 1.
    auto [r0, g0, b0] = get(0);
    int best = (r - r0) * (r - r0) + (g - g0) * (g - g0) + (b - b0) * (b - b0);
    int bestIndex = 0;
    for (int i = 1; i < n; ++i) {
        auto [ri, gi, bi] = get(i);
        int dg = (g - gi) * (g - gi);
        // The full distance can't be less than its green part, so an entry whose green part
        // already reaches the best can't win. With a best of 100, a green difference of 10 is
        // enough to skip it. The strict comparisons keep the lower index on a tie.
        if (dg < best) {
            int d = (r - ri) * (r - ri) + dg + (b - bi) * (b - bi);
            if (d < best) {
                best = d;
                bestIndex = i;
            }
        }
    }
    distance = best;
    return bestIndex;
}

} // namespace

// The distance given back is squared, so 0 means an exact match. A count outside 1 to 256 is
// pulled into that range before the search.
int NearestInBlock(const LOGPALETTE256& block, int r, int g, int b, int& distance) {
    int n = block.palNumEntries < 1 ? 1 : (block.palNumEntries > 256 ? 256 : block.palNumEntries);
    return Nearest(
        n,
        [&](int i) {
            const PALETTEENTRY& e = block.palPalEntry[i];
            return PaletteRgb{e.peRed, e.peGreen, e.peBlue};
        },
        r, g, b, distance);
}

// The table must be present and hold 256 entries; all of them take part in the search.
int NearestInTable(const RGBQUAD* table, int r, int g, int b, int& distance) {
    return Nearest(
        256,
        [&](int i) {
            const RGBQUAD& e = table[i];
            return PaletteRgb{e.rgbRed, e.rgbGreen, e.rgbBlue};
        },
        r, g, b, distance);
}

// The same exchange serves both directions between the 24-bit formats. A null source means in
// place. A target starting later inside the source run would overwrite bytes not yet read.
void SwapRedBlue(std::uint8_t* target, int count, const std::uint8_t* source) {
    if (source == nullptr || source == target) {
        for (int i = 0; i < count; ++i, target += 3) {
            std::uint8_t t = target[0];
            target[0] = target[2];
            target[2] = t;
        }
        return;
    }
    for (int i = 0; i < count; ++i, target += 3, source += 3) {
        target[0] = source[2];
        target[1] = source[1];
        target[2] = source[0];
    }
}

// Runs forward and writes three bytes for each index read, so it can't work in place: the first
// pixel would already cover the next two indices.
bool ExpandIndexed(std::uint8_t* target, int count, const std::uint8_t* indices,
                   const RGBQUAD* table, bool blueFirst) {
    if (table == nullptr) {
        return false;
    }
    for (int i = 0; i < count; ++i, target += 3) {
        const RGBQUAD& e = table[indices[i]];
        target[0] = blueFirst ? e.rgbBlue : e.rgbRed;
        target[1] = e.rgbGreen;
        target[2] = blueFirst ? e.rgbRed : e.rgbBlue;
    }
    return true;
}

// Needs a table of 256 entries, which ConvertPixels makes sure is not null. The cache and the
// search are set up anew on each call, so a reduction through ConvertRows repeats that work for
// every row.
void DiffuseRun(const std::uint8_t* source, std::uint8_t* target, int count, const RGBQUAD* table,
                bool sourceBlueFirst) {
    auto cache = std::make_unique<SColorCache>();
    std::vector<PaletteRgb> palette(256);
    for (int i = 0; i < 256; ++i) {
        palette[i] = {table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue};
    }
    const CPaletteSearch search(palette.data(), 256);
    DiffuseRow<int>(source, target, count, sourceBlueFirst, *cache, palette.data(), search);
}

// Tables are compared by address, not by content. Equal formats with different table pointers are
// therefore not a plain copy and end in false, as there is no path from one palette's indices to
// another's.
bool ConvertPixels(std::uint8_t* target, int targetFormat, const RGBQUAD* targetTable, int count,
                   const std::uint8_t* source, int sourceFormat, const RGBQUAD* sourceTable) {
    if (targetFormat == sourceFormat && targetTable == sourceTable) {
        if (target != source) {
            // Source and target may overlap here, which memcpy would not allow.
            std::memmove(target, source,
                         static_cast<std::size_t>(count) * BytesPerPixel(sourceFormat));
        }
        return true;
    }
    bool sourceWide = sourceFormat == PixelBGR24 || sourceFormat == PixelRGB24;
    bool targetWide = targetFormat == PixelBGR24 || targetFormat == PixelRGB24;
    if (sourceFormat == PixelIndexed8 && targetWide) {
        return ExpandIndexed(target, count, source, sourceTable, targetFormat == PixelBGR24);
    }
    if (sourceWide && targetFormat == PixelIndexed8) {
        if (targetTable == nullptr) {
            return false;
        }
        DiffuseRun(source, target, count, targetTable, sourceFormat == PixelBGR24);
        return true;
    }
    // Equal formats get this far when their tables differ; without the last test their red and
    // blue would be swapped wrongly.
    if (sourceWide && targetWide && sourceFormat != targetFormat) {
        SwapRedBlue(target, count, source);
        return true;
    }
    return false;
}

// Strides are in bytes and are added as they are, so a negative one walks a bottom-up block.
// Whether a conversion is possible depends only on formats and tables, the same for each row, so a
// refusal comes at the first row, before anything is written. No rows counts as success.
bool ConvertRows(std::uint8_t* target, int targetStride, int targetFormat,
                 const RGBQUAD* targetTable, int count, int rows, const std::uint8_t* source,
                 int sourceStride, int sourceFormat, const RGBQUAD* sourceTable) {
    for (int y = 0; y < rows; ++y) {
        if (!ConvertPixels(target, targetFormat, targetTable, count, source, sourceFormat,
                           sourceTable)) {
            return false;
        }
        target += targetStride;
        source += sourceStride;
    }
    return true;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Turning an image buffer by a quarter turn either way, in tiles and bands that stay in the
// caches.
#include "imaging/ImageBuffer.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kTile = 32;
constexpr int kBand = 768; // source columns per band: the rows written stay in the caches
constexpr int kBandRows = 32;

// Copies one pixel of Bpp bytes.
template <int Bpp> inline void CopyPixel(std::uint8_t* to, const std::uint8_t* from) {
    std::memcpy(to, from, Bpp);
}

// Where source pixel (x, y) goes in a quarter turn: counter-clockwise (90) to
// (y, bottom - 1 - x), clockwise (-90) to (right - 1 - y, x).
template <bool CounterClockwise>
inline std::uint8_t* TurnedAddress(CImageBuffer& target, int x, int y) {
    const CRect& n = target.m_rcImage;
    return CounterClockwise ? target.PixelAddress(y, n.bottom - 1 - x)
                            : target.PixelAddress(n.right - 1 - y, x);
}

// Quarter turn of 1-byte pixels, tile by tile so that both the rows read and the rows written
// stay in cache.
template <bool CounterClockwise>
void QuarterTurn8(const CImageBuffer& source, CImageBuffer& target, const CRect& clip) {
    for (int y0 = clip.top; y0 < clip.bottom; y0 += kTile) {
        const int y1 = std::min(y0 + kTile, clip.bottom);
        for (int x0 = clip.left; x0 < clip.right; x0 += kTile) {
            const int x1 = std::min(x0 + kTile, clip.right);
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    *TurnedAddress<CounterClockwise>(target, x, y) = *source.PixelAddress(x, y);
                }
            }
        }
    }
}

inline std::uint64_t Load24(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4); // one byte past the pixel: never used on a row's last pixel
    return v & 0xFFFFFFu;
}

// Quarter turn of 3-byte pixels. Eight source rows at a time: the eight pixels of one column
// form 24 contiguous bytes of one target row, written as three 8-byte words. Bands of source
// columns keep the target rows being written few enough for the caches and the page tables.
template <bool CounterClockwise>
void QuarterTurn24(const CImageBuffer& source, CImageBuffer& target, const CRect& clip) {
    const std::ptrdiff_t stride = source.m_nStride;
    const std::ptrdiff_t targetStep = CounterClockwise ? -target.m_nStride : target.m_nStride;
    for (int xb = clip.left; xb < clip.right; xb += kBand) {
        const int xe = std::min(xb + kBand, clip.right);
        const int xWide = std::min(xe, clip.right - 1);
        for (int y0 = clip.top; y0 < clip.bottom; y0 += kBandRows) {
            const int y1 = std::min(y0 + kBandRows, clip.bottom);
            int y = y0;
            for (; y + 8 <= y1; y += 8) {
                // Next column: the next source pixel, the next (90) or previous (-90) target row.
                const std::uint8_t* s = source.PixelAddress(xb, y);
                std::uint8_t* t =
                    TurnedAddress<CounterClockwise>(target, xb, CounterClockwise ? y : y + 7);
                for (int x = xb; x < xWide; ++x, s += 3, t += targetStep) {
                    // Pixels in target order: rows downwards for 90, upwards for -90.
                    auto at = [s, stride](int k) {
                        return Load24(s + (CounterClockwise ? k : 7 - k) * stride);
                    };
                    const std::uint64_t v0 = at(0), v1 = at(1), v2 = at(2), v3 = at(3);
                    const std::uint64_t v4 = at(4), v5 = at(5), v6 = at(6), v7 = at(7);
                    const std::uint64_t w0 = v0 | (v1 << 24) | (v2 << 48);
                    const std::uint64_t w1 = (v2 >> 16) | (v3 << 8) | (v4 << 32) | (v5 << 56);
                    const std::uint64_t w2 = (v5 >> 8) | (v6 << 16) | (v7 << 40);
                    std::memcpy(t, &w0, 8);
                    std::memcpy(t + 8, &w1, 8);
                    std::memcpy(t + 16, &w2, 8);
                }
                for (int x = xWide; x < xe; ++x) {
                    for (int r = 0; r < 8; ++r) {
                        CopyPixel<3>(TurnedAddress<CounterClockwise>(target, x, y + r),
                                     source.PixelAddress(x, y + r));
                    }
                }
            }
            for (; y < y1; ++y) {
                for (int x = xb; x < xe; ++x) {
                    CopyPixel<3>(TurnedAddress<CounterClockwise>(target, x, y),
                                 source.PixelAddress(x, y));
                }
            }
        }
    }
}

template <int Bpp>
void HalfTurn(const CImageBuffer& source, CImageBuffer& target, const CRect& clip) {
    const CRect& n = target.m_rcImage;
    for (int y = clip.top; y < clip.bottom; ++y) {
        const std::uint8_t* s = source.PixelAddress(clip.left, y);
        std::uint8_t* t = target.PixelAddress(n.right - 1 - clip.left, n.bottom - 1 - y);
        for (int x = clip.left; x < clip.right; ++x, s += Bpp, t -= Bpp) {
            CopyPixel<Bpp>(t, s);
        }
    }
}

} // namespace

void CImageBuffer::Rotate(const CImageBuffer& source, int angle) {
    if (angle == 0) {
        CopyIntersection(source);
        return;
    }
    if (&source == this) {
        // The pixels move to a temporary without copying; this buffer receives a new block.
        CImageBuffer temporary;
        temporary.Swap(*this);
        Rotate(temporary, angle);
        return;
    }
    const CRect& s = source.m_rcImage;
    const bool quarter = angle == 90 || angle == -90;
    const bool half = angle == 180 || angle == -180;
    const CRect turned = quarter ? CRect(0, 0, s.bottom, s.right) : s;

    // A block of the same layout that this buffer owns is used again instead of a fresh one.
    if (!m_bOwnsBlock) {
        Free();
    }
    SetFormat(nullptr, source.m_nFormat);
    m_rcImage = turned;
    FitAllocRect();
    Allocate();
    if (!HasPixels()) {
        return;
    }
    if (!quarter && !half) {
        CopyIntersection(source);
        return;
    }
    if (!source.HasPixels()) {
        return;
    }
    // Only source pixels whose place lies inside the new rectangle are copied (all of them for
    // the pictures the system turns, whose rectangles start at (0, 0)).
    CRect clip;
    if (quarter) {
        clip = CRect(std::max(s.left, 0), std::max(s.top, 0), s.right, s.bottom);
    } else {
        clip = CRect(std::max(s.left, 0), std::max(s.top, 0), std::min(s.right, s.right - s.left),
                     std::min(s.bottom, s.bottom - s.top));
    }
    if (clip.IsRectEmpty()) {
        return;
    }
    if (quarter) {
        const bool wide = m_nBytesPerPixel == 3;
        if (angle == 90) {
            wide ? QuarterTurn24<true>(source, *this, clip)
                 : QuarterTurn8<true>(source, *this, clip);
        } else {
            wide ? QuarterTurn24<false>(source, *this, clip)
                 : QuarterTurn8<false>(source, *this, clip);
        }
    } else {
        m_nBytesPerPixel == 3 ? HalfTurn<3>(source, *this, clip) : HalfTurn<1>(source, *this, clip);
    }
}

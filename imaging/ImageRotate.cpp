#include "imaging/ImageBuffer.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kTile = 32;

// Copies one 3-byte pixel; the 1-byte case is a plain store.
template <int Bpp> inline void CopyPixel(std::uint8_t* to, const std::uint8_t* from) {
    std::memcpy(to, from, Bpp);
}

// Quarter turn, tile by tile so that both the rows read and the rows written stay in cache.
// Source pixel (x, y) goes to target row rowOf(x) at column y (turning by 90) or to the mirrored
// column (turning by -90); each tile writes short contiguous runs of a few target rows.
template <int Bpp>
void QuarterTurn(const CImageBuffer& source, CImageBuffer& target, const CRect& clip,
                 bool counterClockwise) {
    const CRect& n = target.m_rcImage;
    for (int y0 = clip.top; y0 < clip.bottom; y0 += kTile) {
        const int y1 = std::min(y0 + kTile, clip.bottom);
        for (int x0 = clip.left; x0 < clip.right; x0 += kTile) {
            const int x1 = std::min(x0 + kTile, clip.right);
            for (int x = x0; x < x1; ++x) {
                const std::uint8_t* s = source.PixelAddress(x, y0);
                const std::ptrdiff_t stride = source.m_nStride;
                if (counterClockwise) {
                    std::uint8_t* t = target.PixelAddress(y0, n.bottom - 1 - x);
                    for (int y = y0; y < y1; ++y, s += stride, t += Bpp) {
                        CopyPixel<Bpp>(t, s);
                    }
                } else {
                    std::uint8_t* t = target.PixelAddress(n.right - 1 - y0, x);
                    for (int y = y0; y < y1; ++y, s += stride, t -= Bpp) {
                        CopyPixel<Bpp>(t, s);
                    }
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
        m_nBytesPerPixel == 3 ? QuarterTurn<3>(source, *this, clip, angle == 90)
                              : QuarterTurn<1>(source, *this, clip, angle == 90);
    } else {
        m_nBytesPerPixel == 3 ? HalfTurn<3>(source, *this, clip) : HalfTurn<1>(source, *this, clip);
    }
}

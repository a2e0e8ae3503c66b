// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing a picture into a rectangle of a screen or printer device context.

#include "imaging/Picture.h"
#include "platform/DibDraw.h"
#include "platform/Gdi.h"

#include <cstring>
#include <vector>

namespace {

// Old consumer systems fail on very wide stretched blits; there the blit goes in strips.
constexpr int kStripWidth = 1500;

void FillSolid(CDC& dc, const CRect& rc, COLORREF color) {
    if (rc.IsRectEmpty()) {
        return;
    }
    CBrush brush(color);
    dc.FillRect(rc, &brush);
}

// The four bands of dest around the drawn rectangle, top, bottom, left, right.
void FillBands(CDC& dc, const CRect& dest, const CRect& drawn, COLORREF color) {
    const CRect bands[] = {
        {dest.left, dest.top, dest.right, drawn.top},
        {dest.left, drawn.bottom, dest.right, dest.bottom},
        {dest.left, drawn.top, drawn.left, drawn.bottom},
        {drawn.right, drawn.top, dest.right, drawn.bottom},
    };
    for (const CRect& band : bands) {
        CRect inside;
        inside.IntersectRect(band, dest);
        FillSolid(dc, inside, color);
    }
}

// The blit, split into vertical strips where the platform needs it. The vertical values are
// passed through; x runs over the destination and the source in proportion.
void BlitInStrips(CDC& dc, int xDest, int yDest, int wDest, int hDest, int xSrc, int ySrc, int wSrc,
                  int hSrc, const void* bits, const BITMAPINFOHEADER* header, unsigned usage) {
    int count = 1;
    if ((GetVersion() & 0x80000000u) != 0 && wDest > kStripWidth) {
        count = wDest / kStripWidth;
    }
    for (int i = 0; i < count; ++i) {
        int d0 = xDest + static_cast<int>(std::int64_t{wDest} * i / count);
        int d1 = xDest + static_cast<int>(std::int64_t{wDest} * (i + 1) / count);
        int s0 = xSrc + static_cast<int>(std::int64_t{wSrc} * i / count);
        int s1 = xSrc + static_cast<int>(std::int64_t{wSrc} * (i + 1) / count);
        StretchDIBits(dc, d0, yDest, d1 - d0, hDest, s0, ySrc, s1 - s0, hSrc, bits, header, usage,
                      SRCCOPY);
    }
}

// Selects the picture's palette and the stretch mode; gives the colour usage of its pixels, or
// false when the picture has nothing that can be blitted.
bool PrepareBlit(CPicture& picture, CDC& dc, unsigned& usage) {
    const CImageBuffer& image = picture.m_image;
    if (!image.HasPixels() || picture.m_pDibHeader.size() < sizeof(BITMAPINFOHEADER)) {
        return false;
    }
    // The header must describe the block as it is, or the blit would read past its end.
    const BITMAPINFOHEADER header = picture.DibInfoHeader();
    const bool indexed = image.m_nFormat == PixelIndexed8;
    const std::int64_t rows =
        header.biHeight < 0 ? -std::int64_t{header.biHeight} : header.biHeight;
    if (header.biBitCount != BitsPerPixel(image.m_nFormat) || image.m_nStride <= 0 ||
        (indexed && picture.m_pDibHeader.size() < sizeof header + 512) ||
        DibStride(header.biWidth, header.biBitCount) * rows > image.m_nBlockSize) {
        return false;
    }
    if (!picture.m_hPalette.IsNull()) {
        SelectPalette(dc, picture.m_hPalette, false);
        RealizePalette(dc);
    }
    usage = indexed ? DIB_PAL_COLORS : DIB_RGB_COLORS;
    SetStretchBltMode(dc, COLORONCOLOR);
    return true;
}

// The drawing both paths share: background alone when there is nothing to blit, otherwise the
// blit of the visible part and the background bands around it.
template <typename Blit> void DrawWith(CPicture& picture, CDC& dc, const CRect& dest, Blit blit) {
    unsigned usage = DIB_RGB_COLORS;
    if (!PrepareBlit(picture, dc, usage)) {
        FillSolid(dc, dest, picture.m_crBackground);
        return;
    }
    CRect drawn, source;
    picture.ComputeDrawRects(dest, drawn, source);
    if (!drawn.IsRectEmpty() && !source.IsRectEmpty()) {
        blit(drawn, source, usage);
    }
    FillBands(dc, dest, drawn, picture.m_crBackground);
}

} // namespace

void CPicture::Draw(CDC& dc, const CRect& dest) {
    DrawWith(*this, dc, dest, [this, &dc](const CRect& drawn, const CRect& source, unsigned usage) {
        // The block is top-down while its header declares it bottom-up: the blit mirrors it.
        BlitInStrips(dc, drawn.left, drawn.bottom - 1, drawn.Width(), drawn.top - drawn.bottom,
                     source.left, source.top, source.Width(), source.Height(), m_image.m_pFirst,
                     reinterpret_cast<const BITMAPINFOHEADER*>(m_pDibHeader.data()), usage);
    });
}

void CPicture::DrawForPrint(CDC& dc, const CRect& dest) {
    DrawWith(*this, dc, dest, [this, &dc](const CRect& drawn, const CRect& source, unsigned usage) {
        // Printer drivers do not take mirrored blits: copy the visible part upside down, which
        // is the row order of a bottom-up bitmap.
        CImageBuffer flipped;
        std::uint8_t* bottomRow =
            m_image.m_pFirst + static_cast<std::ptrdiff_t>(source.bottom - 1) * m_image.m_nStride +
            static_cast<std::ptrdiff_t>(source.left) * m_image.m_nBytesPerPixel;
        flipped.Attach(bottomRow, m_image.m_nFormat, m_image.m_pOwner, -m_image.m_nStride, source,
                       false);
        CImageBuffer part;
        part.SetFormat(m_image.m_pOwner, m_image.m_nFormat);
        part.m_rcImage = source;
        part.FitAllocRect();
        part.Allocate();
        part.CopyIntersection(flipped);
        part.MoveTo(0, 0);
        if (!part.HasPixels()) {
            return;
        }
        std::vector<std::uint8_t> header = m_pDibHeader;
        BITMAPINFOHEADER info;
        std::memcpy(&info, header.data(), sizeof info);
        info.biWidth = part.Width();
        info.biHeight = part.Height();
        std::memcpy(header.data(), &info, sizeof info);
        BlitInStrips(dc, drawn.left, drawn.top, drawn.Width(), drawn.Height(), 0, 0, part.Width(),
                     part.Height(), part.m_pFirst,
                     reinterpret_cast<const BITMAPINFOHEADER*>(header.data()), usage);
    });
}

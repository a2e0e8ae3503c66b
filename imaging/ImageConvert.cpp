// SPDX-License-Identifier: GPL-3.0-or-later
// Converting an image buffer to another pixel format, indexed through its owner's palette.
#include "imaging/ImageBuffer.h"
#include "imaging/Picture.h"
#include "imaging/PixelConvert.h"

bool CImageBuffer::Convert(int format) {
    const CRect r = m_rcAlloc;
    if (!HasPixels()) {
        SetFormat(m_pOwner, format);
        return true;
    }
    if (format == PixelIndexed8) {
        const RGBQUAD* table = m_pOwner != nullptr ? m_pOwner->GetColorTable() : nullptr;
        if (table == nullptr) {
            if (m_pOwner == nullptr || m_pOwner->BuildOptimizedPalette(*this, 256) == nullptr) {
                return false;
            }
        }
    }
    if (format == m_nFormat) {
        return true;
    }
    if (m_nBytesPerPixel == 3 && BytesPerPixel(format) == 3) {
        for (int y = r.top; y < r.bottom; ++y) {
            SwapRedBlue(PixelAddress(r.left, y), r.Width(), nullptr);
        }
        m_nFormat = format;
        return true;
    }

    // The old pixels move to a temporary buffer without copying; this buffer gets a new block.
    CImageBuffer old;
    old.Swap(*this);
    SetFormat(old.m_pOwner, format);
    m_rcImage = old.m_rcImage;
    m_rcAlloc = old.m_rcAlloc;
    Allocate();
    bool ok = HasPixels();
    if (ok && format == PixelIndexed8) {
        CPicture* owner = old.m_pOwner;
        owner->ReduceToPalette(old, *this, owner->m_pPaletteBlock.get());
    } else if (ok) {
        const RGBQUAD* table = old.m_pOwner != nullptr ? old.m_pOwner->GetColorTable() : nullptr;
        ok = ConvertRows(PixelAddress(r.left, r.top), m_nStride, m_nFormat, nullptr, r.Width(),
                         r.Height(), old.PixelAddress(r.left, r.top), old.m_nStride, old.m_nFormat,
                         table);
    }
    // Without memory, or without a colour table to widen through, the buffer keeps its pixels.
    if (!ok) {
        Swap(old);
    }
    return ok;
}

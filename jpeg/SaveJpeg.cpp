// SPDX-License-Identifier: GPL-3.0-or-later
// Saving an image buffer as a JPEG file.
#include "imaging/Picture.h"
#include "imaging/PixelConvert.h"
#include "jpeg/JpegFile.h"

#include <vector>

bool CImageBuffer::SaveJpeg(const std::string& path, int quality) const {
    // Nothing to write would replace the target with an empty file.
    if (!HasPixels() || m_rcImage.IsRectEmpty()) {
        return false;
    }
    CJpegFile codec;
    if (!codec.Open(path, CJpegFile::modeCreate | CJpegFile::modeWrite)) {
        return false;
    }
    codec.m_nQuality = quality;
    // True-colour rows are handed over as they lie in the buffer; indexed rows are expanded to
    // red, green, blue through the owner's colour table.
    const bool indexed = m_nFormat == PixelIndexed8;
    codec.m_nFormat = indexed ? PixelRGB24 : m_nFormat;
    codec.m_bStarted = false;
    const int width = m_rcImage.Width();
    const int height = m_rcImage.Height();
    codec.SetImageSize({width, height});

    const RGBQUAD* table = indexed && m_pOwner != nullptr ? m_pOwner->GetColorTable() : nullptr;
    std::vector<std::uint8_t> row(indexed ? static_cast<std::size_t>(width) * 3 : 0);
    bool ok = true;
    for (int i = 0; i < height && ok; ++i) {
        const std::uint8_t* pixels = m_pFirst + static_cast<std::ptrdiff_t>(i) * m_nStride;
        if (indexed) {
            // An 8-bit picture without a colour table cannot be written in colour: it fails.
            ok = ExpandIndexed(row.data(), width, pixels, table, false);
            pixels = row.data();
        }
        ok = ok && codec.WriteRow(i, pixels);
    }
    // The written file takes the target's place only when every row went in.
    return codec.Close() && ok;
}

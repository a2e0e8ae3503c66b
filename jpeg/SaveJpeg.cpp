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
    codec.m_nFormat = PixelRGB24;
    codec.m_bStarted = false;
    const int width = m_rcImage.Width();
    const int height = m_rcImage.Height();
    codec.SetImageSize({width, height});

    const RGBQUAD* table =
        m_nFormat == PixelIndexed8 && m_pOwner != nullptr ? m_pOwner->GetColorTable() : nullptr;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 3);
    bool ok = true;
    for (int i = 0; i < height && ok; ++i) {
        const std::uint8_t* pixels = m_pFirst + static_cast<std::ptrdiff_t>(i) * m_nStride;
        // An 8-bit picture without a colour table cannot be written in colour: the save fails.
        ok = ConvertPixels(row.data(), PixelRGB24, nullptr, width, pixels, m_nFormat, table) &&
             codec.WriteRow(i, row.data());
    }
    // The written file takes the target's place only when every row went in.
    return codec.Close() && ok;
}

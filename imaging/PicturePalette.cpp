// SPDX-License-Identifier: GPL-3.0-or-later
// A picture's palettes: its palette block, colour table, device palette and bitmap header.
#include "imaging/PaletteBlock.h"
#include "imaging/Picture.h"

#include <cstring>

namespace {

// Both sizes begin with the 40-byte BITMAPINFOHEADER. 44 leaves four zero bytes behind it, and
// 1064 is 40 + 256 * 4, of which BuildDibHeader fills only the first 512 table bytes, with 16-bit
// indices.
constexpr int kDibTrueColorBytes = 44;
constexpr int kDibIndexedBytes = 1064;

} // namespace

// The table is derived from the block, so both go together; otherwise GetColorTable would keep
// serving the colours of a block already replaced. The device palette is left alone here.
void CPicture::FreePaletteData() {
    m_pPaletteBlock.reset();
    m_pColorTable.reset();
}

void CPicture::ReleasePalette() {
    FreePaletteData();
    m_hPalette.DeleteObject();
}

// Null leaves the picture with neither block nor table. A new block gets its table on the next
// GetColorTable call.
void CPicture::SetPaletteBlock(const LOGPALETTE256* block) {
    // Copy first: the block given may be this picture's own.
    std::unique_ptr<LOGPALETTE256> copy;
    if (block != nullptr) {
        copy = std::make_unique<LOGPALETTE256>(*block);
    }
    FreePaletteData();
    m_pPaletteBlock = std::move(copy);
}

// Built on first use and then kept; null when there is neither table nor block. The picture owns
// the array, so the pointer is good only until the palette data is freed or the table rebuilt.
RGBQUAD* CPicture::GetColorTable() {
    if (m_pColorTable == nullptr && m_pPaletteBlock != nullptr) {
        BuildColorTable(m_pPaletteBlock.get());
    }
    return m_pColorTable.get();
}

RGBQUAD* CPicture::BuildColorTable(const LOGPALETTE256* block) {
    m_pColorTable.reset();
    if (block == nullptr) {
        return nullptr;
    }
    m_pColorTable = std::make_unique<RGBQUAD[]>(256);
    for (int i = 0; i < 256; ++i) {
        const PALETTEENTRY& e = block->palPalEntry[i];
        m_pColorTable[i] = {e.peBlue, e.peGreen, e.peRed, 0};
    }
    return m_pColorTable.get();
}

// The size comes from m_rcAlloc, not from the image rectangle, so SetImage calls this while the
// rounded layout is still in place: a picture 101 pixels wide from the origin gets a biWidth of
// 104.
void CPicture::BuildDibHeader(const RGBQUAD* table) {
    m_pDibHeader.clear();
    m_hPalette.DeleteObject();

    m_pDibHeader.assign(m_bTrueColor ? kDibTrueColorBytes : kDibIndexedBytes, 0);
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = m_image.m_rcAlloc.Width();
    header.biHeight = m_image.m_rcAlloc.Height();
    header.biPlanes = 1;
    header.biBitCount = m_bTrueColor ? 24 : 8;
    header.biCompression = BI_RGB;
    header.biXPelsPerMeter = 10000;
    header.biYPelsPerMeter = 10000;
    std::memcpy(m_pDibHeader.data(), &header, sizeof header);
    if (m_bTrueColor) {
        return;
    }

    // Palette-index colour table: pixel value i selects entry i of the realised palette.
    for (int i = 0; i < 256; ++i) {
        WORD index = static_cast<WORD>(i);
        std::memcpy(m_pDibHeader.data() + sizeof header + std::size_t{2} * i, &index, sizeof index);
    }

    auto logical = NewPaletteBlock();
    for (int i = 0; i < 256; ++i) {
        BYTE grey = static_cast<BYTE>(i);
        logical->palPalEntry[i] =
            table != nullptr ? PALETTEENTRY{table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0}
                             : PALETTEENTRY{grey, grey, grey, 0};
    }
    m_hPalette.CreatePalette(*logical);
}

int CPicture::DibHeaderSize() const {
    return m_image.m_nFormat == PixelIndexed8 ? kDibIndexedBytes
                                              : static_cast<int>(sizeof(BITMAPINFOHEADER));
}

BITMAPINFOHEADER CPicture::DibInfoHeader() const {
    BITMAPINFOHEADER header{};
    if (m_pDibHeader.size() >= sizeof header) {
        std::memcpy(&header, m_pDibHeader.data(), sizeof header);
    }
    return header;
}

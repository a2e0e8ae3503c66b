// SPDX-License-Identifier: GPL-3.0-or-later
// The picture as it looks on screen, captured as a packed DIB for the clipboard, bitmap files and
// JPEG files.

#include "imaging/Picture.h"
#include "platform/Clipboard.h"
#include "platform/CodecFile.h"
#include "platform/DibDraw.h"
#include "platform/Gdi.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

namespace {

constexpr int kIndexedHeaderBytes = static_cast<int>(sizeof(BITMAPINFOHEADER)) + 256 * 4;
constexpr LONG kPixelsPerMetre = 10000;

CRect AtOrigin(const CRect& rect) {
    return {0, 0, rect.Width(), rect.Height()};
}

void PutLE(std::uint8_t* at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// The 14-byte bitmap file header in front of a packed DIB whose header and colour table take
// `headerBytes`.
std::array<std::uint8_t, 14> FileHeader(std::size_t dibSize, int headerBytes) {
    std::array<std::uint8_t, 14> header{};
    PutLE(header.data(), 0x4D42, 2);
    PutLE(header.data() + 2, static_cast<std::uint32_t>(dibSize + header.size()), 4);
    PutLE(header.data() + 10, static_cast<std::uint32_t>(headerBytes + header.size()), 4);
    return header;
}

} // namespace

std::vector<std::uint8_t> CPicture::CaptureDib(CWnd* window, const CRect& rect) {
    if (window == nullptr) {
        return {};
    }
    CClientDC client(window);
    CDC memory;
    memory.CreateCompatibleDC(&client);
    CBitmap bitmap;
    if (!bitmap.CreateBitmap(rect.Width(), rect.Height())) {
        return {};
    }
    CBitmap* old = memory.SelectObject(&bitmap);
    Draw(memory, AtOrigin(rect));

    const CSize extent = bitmap.GetSize();
    const int bits = m_bTrueColor ? 24 : 8;
    const int headerBytes =
        bits == 24 ? static_cast<int>(sizeof(BITMAPINFOHEADER)) : kIndexedHeaderBytes;
    const std::int64_t stride = DibStride(extent.cx, bits);
    std::vector<std::uint8_t> dib;
    try {
        dib.resize(static_cast<std::size_t>(stride * extent.cy + headerBytes));
    } catch (const std::bad_alloc&) {
        memory.SelectObject(old);
        return {};
    }
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = extent.cx;
    header.biHeight = extent.cy;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bits);
    header.biCompression = BI_RGB;
    header.biXPelsPerMeter = kPixelsPerMetre;
    header.biYPelsPerMeter = kPixelsPerMetre;
    std::memcpy(dib.data(), &header, sizeof header);

    // The indices of an 8-bit capture refer to the picture's logical palette, realised by the
    // drawing, whose colours are its colour table in the same order. Without a table the indices
    // are taken in the system palette, which then becomes the table.
    const RGBQUAD* table = bits == 8 ? GetColorTable() : nullptr;
    const unsigned usage = table != nullptr ? DIB_PAL_COLORS : DIB_RGB_COLORS;
    auto* info = reinterpret_cast<BITMAPINFOHEADER*>(dib.data());
    const int lines = GetDIBits(memory, bitmap, 0, static_cast<unsigned>(extent.cy),
                                dib.data() + headerBytes, info, usage);
    memory.SelectObject(old);
    if (lines == 0) {
        return {};
    }
    if (table != nullptr) {
        std::memcpy(dib.data() + sizeof header, table, 256 * sizeof(RGBQUAD));
    }
    return dib;
}

bool CPicture::SaveView(CWnd* window, const CRect& rect, const std::string& path, bool asJpeg) {
    if (window == nullptr || m_strFile.empty()) {
        return false;
    }
    const std::vector<std::uint8_t> dib = CaptureDib(window, AtOrigin(rect));
    if (dib.empty()) {
        return false;
    }
    BITMAPINFOHEADER header;
    std::memcpy(&header, dib.data(), sizeof header);
    const int headerBytes =
        header.biBitCount == 24 ? static_cast<int>(sizeof header) : kIndexedHeaderBytes;
    if (asJpeg) {
        // The DIB's rows seen top row first, in place: a bottom-up view of its pixel rows.
        const int stride = static_cast<int>(DibStride(header.biWidth, header.biBitCount));
        auto* bottomRow = const_cast<std::uint8_t*>(dib.data()) + headerBytes +
                          static_cast<std::ptrdiff_t>(header.biHeight - 1) * stride;
        CImageBuffer view;
        view.Attach(bottomRow, header.biBitCount == 24 ? PixelBGR24 : PixelIndexed8, this, -stride,
                    CRect(0, 0, header.biWidth, header.biHeight), false);
        return view.SaveJpeg(path, 95);
    }
    CCodecFile file;
    if (!file.Open(path, CCodecFile::modeCreate | CCodecFile::modeWrite)) {
        return false;
    }
    const auto fileHeader = FileHeader(dib.size(), headerBytes);
    if (!file.Write(fileHeader.data(), static_cast<int>(fileHeader.size()))) {
        return false;
    }
    constexpr std::size_t kChunk = std::size_t{1} << 30;
    for (std::size_t done = 0; done < dib.size(); done += kChunk) {
        const std::size_t count = std::min(kChunk, dib.size() - done);
        if (!file.Write(dib.data() + done, static_cast<int>(count))) {
            return false;
        }
    }
    return file.Commit();
}

bool CPicture::CopyViewToClipboard(CWnd* window, const CRect& rect) {
    const std::vector<std::uint8_t> dib = CaptureDib(window, AtOrigin(rect));
    return !dib.empty() && SetClipboardDib(dib.data(), dib.size());
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The image buffer: a block of pixels in one of three formats and the rectangle it holds.

#include "platform/GdiTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>

class CPicture;

enum PixelFormat : int {
    PixelIndexed8 = 0,
    PixelBGR24 = 1,
    PixelRGB24 = 2,
};

constexpr int BytesPerPixel(int format) {
    return format != PixelIndexed8 ? 3 : 1;
}
constexpr int BitsPerPixel(int format) {
    return format != PixelIndexed8 ? 24 : 8;
}

// Row length of a bitmap of the given width and depth, rounded up to 4 bytes.
constexpr std::int64_t DibStride(std::int64_t width, int bitsPerPixel) {
    if (width <= 0) {
        return 0;
    }
    return ((bitsPerPixel * width + 7) / 8 + 3) & ~std::int64_t{3};
}

// The pixel store. Pixels are addressed by coordinates: pixel (x, y) lies at
// m_pOrigin + y * m_nStride + x * m_nBytesPerPixel. Rows are laid out as bitmap rows (4-byte
// aligned, top row first for a positive stride); a negative stride gives a flipped view.
class CImageBuffer {
public:
    CImageBuffer();
    explicit CImageBuffer(const CRect& rect);
    ~CImageBuffer();
    CImageBuffer(const CImageBuffer&) = delete;
    CImageBuffer& operator=(const CImageBuffer&) = delete;
    // Moving hands the block over, as Swap does; the moved-from buffer is left empty.
    CImageBuffer(CImageBuffer&& other) noexcept;
    CImageBuffer& operator=(CImageBuffer&& other) noexcept;

    int SetFormat(CPicture* owner, int format);
    void FitAllocRect();
    // Makes sure a block for the allocation rectangle exists. When the memory cannot be had the
    // buffer stays without a block (HasPixels() is false).
    void Allocate();
    void Free();
    void MoveTo(int x, int y);
    void CopyIntersection(const CImageBuffer& source);
    CImageBuffer& Assign(const CImageBuffer& source);
    // A view of memory this buffer did not allocate; with owns set, the memory must come from
    // std::malloc and is released with std::free.
    void Attach(std::uint8_t* pixels, int format, CPicture* owner, int stride, const CRect& rect,
                bool owns);
    CImageBuffer& Swap(CImageBuffer& other);

    // Whole-buffer conversion to another pixel format.
    bool Convert(int format);
    // A turned copy of source (which may be this buffer): 90, -90, 180, -180; else a plain copy.
    void Rotate(const CImageBuffer& source, int angle);
    // Writes the image rectangle as a JPEG file. Implemented by the codec library.
    bool SaveJpeg(const std::string& path, int quality) const;

    std::uint8_t* PixelAddress(int x, int y) const {
        return m_pOrigin + static_cast<std::ptrdiff_t>(y) * m_nStride +
               static_cast<std::ptrdiff_t>(x) * m_nBytesPerPixel;
    }
    bool HasPixels() const { return m_pBlock != nullptr; }

    int Width() const { return m_rcImage.Width(); }
    int Height() const { return m_rcImage.Height(); }

private:
    void ComputeAddresses();

public:
    CRect m_rcImage;
    std::uint8_t* m_pBlock = nullptr;
    std::uint8_t* m_pOrigin = nullptr;
    std::uint8_t* m_pFirst = nullptr;
    int m_nStride = 0;
    int m_nBlockSize = 0;
    bool m_bOwnsBlock = false;
    CRect m_rcAlloc;
    CPicture* m_pOwner = nullptr;
    int m_nFormat = PixelBGR24;
    int m_nBytesPerPixel = 3;

private:
    // The size of an owned block that is a large mapping of its own; 0 for one from std::malloc.
    std::size_t m_nLargeBlockBytes = 0;
};

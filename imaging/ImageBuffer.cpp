// SPDX-License-Identifier: GPL-3.0-or-later
// The image buffer: its block of pixels, rectangles, addressing, copies and views.
#include "imaging/ImageBuffer.h"
#include "platform/LargeBlocks.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>

// Keeps a rectangle of pixels, addressed by picture coordinates, in a block it owns or views. Once
// format and rectangles are set, Allocate reuses or obtains a block and derives the stride and the
// cached addresses that PixelAddress and the copies rely on. Those addresses depend on block,
// stride and rectangles, so a change to these must be followed by recomputing them. A null
// m_pBlock marks a buffer without pixels; Free leaves stride, size and ownership flag as they
// were.
CImageBuffer::CImageBuffer() = default;

CImageBuffer::CImageBuffer(const CRect& rect) : m_rcImage(rect), m_rcAlloc(rect) {}

CImageBuffer::~CImageBuffer() {
    Free();
}

// Dropping the block on a format change lets Allocate judge a surviving block by its size alone.
int CImageBuffer::SetFormat(CPicture* owner, int format) {
    if (format != m_nFormat) {
        Free();
    }
    m_pOwner = owner;
    m_nFormat = format;
    m_nBytesPerPixel = BytesPerPixel(format);
    return m_nBytesPerPixel;
}

void CImageBuffer::FitAllocRect() {
    m_rcAlloc = m_rcImage;
}

// m_pOrigin is where pixel (0, 0) would lie, possibly outside the block. With m_rcAlloc starting
// at (10, 5), 3 bytes per pixel and stride 32, it is m_pBlock - 30 - 160, so PixelAddress(10, 5)
// yields m_pBlock.
void CImageBuffer::ComputeAddresses() {
    std::ptrdiff_t bpp = m_nBytesPerPixel;
    m_pOrigin =
        m_pBlock - m_rcAlloc.left * bpp - static_cast<std::ptrdiff_t>(m_rcAlloc.top) * m_nStride;
    m_pFirst = m_pBlock + static_cast<std::ptrdiff_t>(m_rcImage.top - m_rcAlloc.top) * m_nStride +
               (m_rcImage.left - m_rcAlloc.left) * bpp;
}

void CImageBuffer::Allocate() {
    // Computed in 64 bits so that the size can be checked before it is narrowed to int.
    std::int64_t stride = DibStride(m_rcAlloc.Width(), BitsPerPixel(m_nFormat));
    std::int64_t height = m_rcAlloc.Height() > 0 ? m_rcAlloc.Height() : 0;
    std::int64_t size = stride * height;
    // Attach records a negative size for a negative stride, so magnitudes are compared.
    if (m_pBlock == nullptr || std::llabs(m_nBlockSize) != size) {
        Free();
        // The recorded size is a signed 32-bit number: a larger picture cannot be held, and a
        // block the machine cannot give leaves the buffer without pixels.
        if (size > INT_MAX) {
            return;
        }
        // Large blocks get a mapping of their own that huge pages can back: a fresh picture or
        // turn then costs few page faults.
        const bool large = static_cast<std::size_t>(size) >= kLargeBlockBytes;
        // An empty rectangle still requests one byte, because malloc(0) may return null and would
        // look like a failure.
        void* block = large ? AllocateLargeBlock(static_cast<std::size_t>(size))
                            : std::malloc(size > 0 ? static_cast<std::size_t>(size) : 1);
        if (block == nullptr) {
            return;
        }
        m_pBlock = static_cast<std::uint8_t*>(block);
        m_nLargeBlockBytes = large ? static_cast<std::size_t>(size) : 0;
        m_nBlockSize = static_cast<int>(size);
        m_nStride = static_cast<int>(stride);
        m_bOwnsBlock = true;
    }
    // A reused block can need another row length: at 8 bits, 8 by 2 and 4 by 4 pixels both fill 16
    // bytes, with strides 8 and 4. A negative stride of the right length is kept.
    if (m_nStride != -stride) {
        m_nStride = static_cast<int>(stride);
    }
    ComputeAddresses();
}

void CImageBuffer::Free() {
    if (m_bOwnsBlock && m_pBlock != nullptr) {
        if (m_nLargeBlockBytes > 0) {
            FreeLargeBlock(m_pBlock, m_nLargeBlockBytes);
        } else {
            std::free(m_pBlock);
        }
    }
    m_nLargeBlockBytes = 0;
    m_pBlock = nullptr;
    m_pOrigin = nullptr;
    m_pFirst = nullptr;
}

// Both rectangles shift together, so the pixels stay in place and just their coordinates change.
void CImageBuffer::MoveTo(int x, int y) {
    int dx = x - m_rcImage.left;
    int dy = y - m_rcImage.top;
    m_rcImage.OffsetRect(dx, dy);
    m_rcAlloc.OffsetRect(dx, dy);
    if (m_pBlock != nullptr) {
        ComputeAddresses();
    }
}

// Copies raw bytes without conversion, so both buffers must share a format. memmove allows for
// views of overlapping memory.
void CImageBuffer::CopyIntersection(const CImageBuffer& source) {
    CRect in;
    if (!in.IntersectRect(m_rcImage, source.m_rcImage) || source.m_pBlock == nullptr) {
        return;
    }
    if (m_pBlock == nullptr) {
        Allocate();
        if (m_pBlock == nullptr) {
            return;
        }
    }
    std::size_t bytes = static_cast<std::size_t>(in.Width()) * BytesPerPixel(source.m_nFormat);
    for (int y = in.top; y < in.bottom; ++y) {
        std::memmove(PixelAddress(in.left, y), source.PixelAddress(in.left, y), bytes);
    }
}

CImageBuffer& CImageBuffer::Assign(const CImageBuffer& source) {
    if (&source == this) {
        return *this;
    }
    SetFormat(source.m_pOwner, source.m_nFormat);
    m_rcImage = source.m_rcImage;
    m_rcAlloc = source.m_rcAlloc;
    // A view's block is never reused: the copy must own its own memory.
    if (!m_bOwnsBlock) {
        Free();
    }
    Allocate();
    if (m_pBlock == nullptr || source.m_pBlock == nullptr) {
        return *this;
    }
    // Equal layouts are copied in one piece, row padding included. A negative size means the rows
    // run down from m_pBlock, so that case goes row by row.
    if (m_nStride == source.m_nStride && m_nBlockSize == source.m_nBlockSize && m_nBlockSize > 0) {
        std::memcpy(m_pBlock, source.m_pBlock, static_cast<std::size_t>(m_nBlockSize));
    } else {
        std::size_t bytes = static_cast<std::size_t>(m_rcAlloc.Width()) * m_nBytesPerPixel;
        for (int y = m_rcAlloc.top; y < m_rcAlloc.bottom; ++y) {
            std::memcpy(PixelAddress(m_rcAlloc.left, y), source.PixelAddress(m_rcAlloc.left, y),
                        bytes);
        }
    }
    return *this;
}

void CImageBuffer::Attach(std::uint8_t* pixels, int format, CPicture* owner, int stride,
                          const CRect& rect, bool owns) {
    SetFormat(owner, format);
    m_rcImage = rect;
    // Must run before m_bOwnsBlock is overwritten, since the old flag decides whether the old
    // block is released.
    Free();
    FitAllocRect();
    m_pBlock = m_pFirst = pixels;
    m_nStride = stride;
    m_pOrigin = pixels - static_cast<std::ptrdiff_t>(m_rcAlloc.left) * m_nBytesPerPixel -
                static_cast<std::ptrdiff_t>(m_rcAlloc.top) * stride;
    m_nBlockSize = stride * rect.Height();
    m_bOwnsBlock = owns;
}

CImageBuffer::CImageBuffer(CImageBuffer&& other) noexcept {
    Swap(other);
}

CImageBuffer& CImageBuffer::operator=(CImageBuffer&& other) noexcept {
    // The old block goes with the temporary, so it is released exactly once.
    CImageBuffer taken(std::move(other));
    Swap(taken);
    return *this;
}

CImageBuffer& CImageBuffer::Swap(CImageBuffer& other) {
    std::swap(m_rcImage, other.m_rcImage);
    std::swap(m_pBlock, other.m_pBlock);
    std::swap(m_pOrigin, other.m_pOrigin);
    std::swap(m_pFirst, other.m_pFirst);
    std::swap(m_nStride, other.m_nStride);
    std::swap(m_nBlockSize, other.m_nBlockSize);
    std::swap(m_bOwnsBlock, other.m_bOwnsBlock);
    // Travels with the block, because it selects the matching release function in Free.
    std::swap(m_nLargeBlockBytes, other.m_nLargeBlockBytes);
    std::swap(m_rcAlloc, other.m_rcAlloc);
    std::swap(m_pOwner, other.m_pOwner);
    std::swap(m_nFormat, other.m_nFormat);
    std::swap(m_nBytesPerPixel, other.m_nBytesPerPixel);
    return other;
}

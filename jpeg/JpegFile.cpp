// SPDX-License-Identifier: GPL-3.0-or-later
// The JPEG codec: the sizes a file can be decoded at, decoding into and coding from an image
// buffer.
#include "jpeg/JpegFile.h"

#include "imaging/PixelConvert.h"
#include "jpeg/ExifOrientation.h"
#include "jpeg/JpegGlue.h"

#include <algorithm>
#include <cstring>

// Every library call runs under a guard: error_exit destroys the library object and jumps back
// to the setjmp of the codec call, which then cleans up and returns false. No C++ object with a
// destructor is created between a setjmp and the library calls it guards.

namespace {

std::uint64_t DecodeBudget() {
    return CDecodeBudget::Shared().Limit();
}

std::uint64_t RoundUpTo4(std::uint64_t v) {
    return (v + 3) & ~std::uint64_t{3};
}

// Bytes of the whole-picture coefficient buffer a file decoded in several scans needs (every
// block of every component, rounded up to whole MCUs as the library does); 0 for one scan.
std::uint64_t CoefficientBytes(jpeg_decompress_struct* info) {
    if (!info->progressive_mode && !jpeg_has_multiple_scans(info)) {
        return 0;
    }
    std::uint64_t bytes = 0;
    for (int c = 0; c < info->num_components; ++c) {
        const jpeg_component_info& comp = info->comp_info[c];
        const std::uint64_t h = static_cast<std::uint64_t>(std::max(comp.h_samp_factor, 1));
        const std::uint64_t v = static_cast<std::uint64_t>(std::max(comp.v_samp_factor, 1));
        const std::uint64_t wide = (comp.width_in_blocks + h - 1) / h * h;
        const std::uint64_t high = (comp.height_in_blocks + v - 1) / v * v;
        bytes += wide * high * sizeof(JBLOCK);
    }
    return bytes;
}

// The decoder's row buffers for output rows of `width` pixels: a few groups of up to 16 rows per
// component for the sample, upsampling and colour stages, and the codec's own row. Generous; it
// only matters for pictures tens of thousands of pixels wide.
std::uint64_t RowBufferBytes(int numComponents, std::uint64_t width) {
    const std::uint64_t components = static_cast<std::uint64_t>(std::max(numComponents, 3));
    return width * components * 16 * 8;
}

std::uint64_t RowBufferBytes(const jpeg_decompress_struct* info, std::uint64_t width) {
    return RowBufferBytes(info->num_components, width);
}

// What decoding a picture to width x height pixels and keeping it takes: the decoder with its
// pixels, or the pixels and the copy a turn or the rounding to whole bitmap rows makes after the
// decoder is gone.
std::uint64_t LoadCost(std::uint64_t coefficients, int numComponents, std::uint64_t width,
                       std::uint64_t height) {
    const std::uint64_t pixels = RoundUpTo4(width) * RoundUpTo4(height) * 3;
    const std::uint64_t decoder = coefficients + RowBufferBytes(numComponents, width);
    return std::max(decoder + pixels, 2 * pixels);
}

std::uint64_t FullSizeCost(jpeg_decompress_struct* info) {
    return LoadCost(CoefficientBytes(info), info->num_components, info->image_width,
                    info->image_height);
}

constexpr int kExifMarker = JPEG_APP0 + 1;

// The Orientation tag of the first EXIF block among the header's saved markers (0: none).
int ExifOrientationOf(const jpeg_decompress_struct* info) {
    for (jpeg_saved_marker_ptr m = info->marker_list; m != nullptr; m = m->next) {
        if (m->marker == kExifMarker && IsExifBlock(m->data, m->data_length)) {
            return ReadExifOrientation(m->data, m->data_length);
        }
    }
    return 0;
}

bool SupportedComponents(int components) {
    return components == 1 || components == 3 || components == 4;
}

// The colour that stands for rows the file holds no data for.
constexpr std::uint8_t kMissingRowGrey = 128;

} // namespace

void CSizeList::SortByWidth() {
    std::stable_sort(m_sizes.begin(), m_sizes.end(),
                     [](const SIZE& a, const SIZE& b) { return a.cx < b.cx; });
}

SIZE CSizeList::Largest() const {
    SIZE best{0, 0};
    bool found = false;
    for (const SIZE& s : m_sizes) {
        if (!found || s.cx + s.cy > best.cx + best.cy) {
            best = s;
            found = true;
        }
    }
    return best;
}

CJpegFile::CJpegFile() = default;

CJpegFile::~CJpegFile() {
    if (m_pCompress != nullptr && m_pCompress->info.mem != nullptr) {
        jpeg_destroy_compress(&m_pCompress->info);
    }
    if (m_pDecompress != nullptr && m_pDecompress->info.mem != nullptr) {
        jpeg_destroy_decompress(&m_pDecompress->info);
    }
}

// Brings the decompression object back to its initial state (created, no source installed).
void CJpegFile::ResetDecompressor() {
    std::jmp_buf jump;
    SJpegDecompressor* d = m_pDecompress.get();
    d->error.jump = &jump;
    if (setjmp(jump) != 0) {
        return; // could not be created again; info.mem stays null and every later use fails
    }
    if (d->info.mem != nullptr) {
        jpeg_destroy_decompress(&d->info);
    }
    d->info.err = &d->error.pub;
    jpeg_create_decompress(&d->info);
    d->error.jump = nullptr;
}

void CJpegFile::ResetCompressor() {
    std::jmp_buf jump;
    SJpegCompressor* c = m_pCompress.get();
    c->error.jump = &jump;
    if (setjmp(jump) != 0) {
        return;
    }
    if (c->info.mem != nullptr) {
        jpeg_destroy_compress(&c->info);
    }
    c->info.err = &c->error.pub;
    jpeg_create_compress(&c->info);
    c->error.jump = nullptr;
}

bool CJpegFile::Open(const std::string& path, unsigned flags, int* error) {
    if (!m_bOpen && (flags & modeWrite) == 0 && !m_sourceBytes.empty()) {
        m_strPath = path;
        m_bOpen = true;
    }
    if (!m_bOpen) {
        if (m_pFile == nullptr) {
            m_pFile = std::make_unique<CCodecFile>();
        }
        m_strPath = path;
        m_bOpen = m_pFile->Open(path, flags, error);
        if (!m_bOpen) {
            return false;
        }
    }
    m_bWriting = (flags & modeWrite) != 0;
    if (m_bWriting) {
        return OpenForWriting();
    }

    if (m_pDecompress == nullptr) {
        m_pDecompress = std::make_unique<SJpegDecompressor>();
        JpegStdError(m_pDecompress->error);
        ResetDecompressor();
    }
    SJpegDecompressor* d = m_pDecompress.get();
    std::jmp_buf jump;
    d->error.jump = &jump;
    if (setjmp(jump) != 0 || d->info.mem == nullptr) {
        d->error.jump = nullptr;
        Close();
        ResetDecompressor();
        return false;
    }
    InstallSource();
    m_nOrientation = 0;
    // The EXIF block comes with the header: kept here, it costs no read of its own.
    jpeg_save_markers(&d->info, kExifMarker, 0xFFFF);
    jpeg_read_header(&d->info, TRUE);
    m_nImageWidth = static_cast<std::uint16_t>(d->info.image_width);
    m_nImageHeight = static_cast<std::uint16_t>(d->info.image_height);
    m_nComponents = static_cast<std::uint16_t>(d->info.num_components);
    m_nScaleDenom = 1;
    m_nFullSizeCost = FullSizeCost(&d->info);
    m_nCoefficientBytes = CoefficientBytes(&d->info);
    d->error.jump = nullptr;
    m_nOrientation = ExifOrientationOf(&d->info);
    // Refused from the header alone, within the time it takes to read it: a picture of a kind the
    // reader cannot bring into 24-bit pixels, or one whose decode would exceed the budget.
    if (!SupportedComponents(m_nComponents) || m_nFullSizeCost > DecodeBudget()) {
        Close();
        ResetDecompressor();
        return false;
    }
    // Read reads the header again from a fresh object.
    ResetDecompressor();
    if (d->info.mem == nullptr) {
        Close();
        return false;
    }
    InstallSource();
    if (m_nComponents == 3) {
        m_nFormat = PixelRGB24;
    }
    return true;
}

void CJpegFile::InstallSource() {
    jpeg_decompress_struct* info = &m_pDecompress->info;
    if (!m_sourceBytes.empty()) {
        jpeg_bytes_src(info, m_sourceBytes.data(), m_sourceBytes.size(), m_pStop);
        return;
    }
    m_pFile->SeekToBegin();
    jpeg_cfile_src(info, m_pFile.get(), m_pStop);
}

bool CJpegFile::OpenForWriting() {
    if (m_pCompress == nullptr) {
        m_pCompress = std::make_unique<SJpegCompressor>();
        JpegStdError(m_pCompress->error);
        ResetCompressor();
    }
    if (m_pCompress->info.mem == nullptr) {
        Close();
        return false;
    }
    jpeg_cfile_dest(&m_pCompress->info, m_pFile.get());
    m_bStarted = false;
    m_bFinished = false;
    return true;
}

void CJpegFile::BuildSizeList() {
    int w = m_nImageWidth;
    int h = m_nImageHeight;
    m_sizes.Add({w, h});
    if (m_pDecompress == nullptr) {
        return;
    }
    for (int i = 0; i < 3; ++i) {
        w /= 2;
        h /= 2;
        if (w < 64 || h < 64) {
            break;
        }
        m_sizes.Add({w, h});
    }
}

bool CJpegFile::SetOutput(SIZE size, int format) {
    if (m_pDecompress == nullptr) {
        return false;
    }
    m_nFormat = format == PixelBGR24 ? PixelRGB24 : format;
    int width = m_nImageWidth;
    for (int i = 0; i < 4; ++i) {
        if (width == size.cx) {
            m_nScaleDenom = 1 << i;
            break;
        }
        width /= 2;
    }
    return true;
}

std::uint64_t CJpegFile::LoadCostAtOutput() const {
    // The library's scaled size: each side divided, rounded up.
    const auto scaled = [this](std::uint64_t side) {
        const std::uint64_t denom = static_cast<std::uint64_t>(std::max(m_nScaleDenom, 1));
        return (side + denom - 1) / denom;
    };
    return LoadCost(m_nCoefficientBytes, m_nComponents, scaled(m_nImageWidth),
                    scaled(m_nImageHeight));
}

namespace {

// Rows of one and four components become 24-bit pixels of the buffer's order.
void GreyToColour(std::uint8_t* target, const std::uint8_t* grey, int count) {
    for (int i = 0; i < count; ++i, target += 3) {
        target[0] = target[1] = target[2] = grey[i];
    }
}

// Ink amounts (0 = no ink) to colour: each primary is what its ink and the black ink let through.
void CmykToColour(std::uint8_t* target, const std::uint8_t* cmyk, int count, bool blueFirst) {
    for (int i = 0; i < count; ++i, target += 3, cmyk += 4) {
        int k = 255 - cmyk[3];
        auto through = [k](int ink) {
            return static_cast<std::uint8_t>(((255 - ink) * k + 127) / 255);
        };
        std::uint8_t r = through(cmyk[0]), g = through(cmyk[1]), b = through(cmyk[2]);
        target[0] = blueFirst ? b : r;
        target[1] = g;
        target[2] = blueFirst ? r : b;
    }
}

} // namespace

bool CJpegFile::Read(CImageBuffer& buffer) {
    if (buffer.m_nBytesPerPixel != 3 || m_pDecompress == nullptr || !m_bOpen ||
        m_pDecompress->info.mem == nullptr) {
        return false;
    }
    InstallSource();
    SJpegDecompressor* d = m_pDecompress.get();
    jpeg_decompress_struct* info = &d->info;
    JpegLimitScans(info, m_pStop);
    JpegClearDataEnd(d->error);

    const CRect rect = buffer.m_rcImage;
    const int left = std::max<int>(rect.left, 0);
    std::jmp_buf jump;
    d->error.jump = &jump;
    if (setjmp(jump) != 0) {
        d->error.jump = nullptr;
        m_row.clear();
        m_row.shrink_to_fit();
        ResetDecompressor();
        return false;
    }
    jpeg_read_header(info, TRUE);
    info->scale_num = 1;
    info->scale_denom = static_cast<unsigned>(m_nScaleDenom);
    const int components = info->num_components;
    // Three-component pictures come straight in the buffer's byte order, which is what
    // decoding to red-green-blue and exchanging red and blue gives, without the extra pass.
    const bool wide = components == 3;
    if (components == 1) {
        info->out_color_space = JCS_GRAYSCALE;
    } else if (wide) {
        info->out_color_space = buffer.m_nFormat == PixelBGR24 ? JCS_EXT_BGR : JCS_RGB;
    }
    jpeg_calc_output_dimensions(info);
    // The budget is checked before the first byte of pixels or coefficients is allocated; the
    // library's own limit stops whatever this estimate might have missed.
    const std::uint64_t budget = DecodeBudget();
    const std::uint64_t targetBytes =
        static_cast<std::uint64_t>(DibStride(buffer.m_rcAlloc.Width(), 24)) *
        static_cast<std::uint64_t>(std::max(buffer.m_rcAlloc.Height(), 0));
    const std::uint64_t cost =
        CoefficientBytes(info) + RowBufferBytes(info, info->output_width) + targetBytes;
    const bool multiScan = jpeg_has_multiple_scans(info) != FALSE;
    if (!SupportedComponents(components) || cost > budget || FullSizeCost(info) > budget) {
        d->error.jump = nullptr;
        jpeg_abort_decompress(info);
        return false;
    }
    info->mem->max_memory_to_use = static_cast<long>(budget);
    buffer.Allocate();
    if (!buffer.HasPixels()) {
        d->error.jump = nullptr;
        jpeg_abort_decompress(info);
        return false;
    }
    jpeg_start_decompress(info);
    const int outWidth = static_cast<int>(info->output_width);
    const int outComponents = info->output_components;
    if (outComponents != components) {
        d->error.jump = nullptr;
        jpeg_abort_decompress(info);
        return false;
    }
    const int copyWidth = std::max(0, std::min(outWidth, rect.right) - left);
    // Rows wholly inside the image rectangle are decoded in place.
    const bool direct = wide && rect.left == 0 && outWidth <= rect.right;
    m_row.resize(static_cast<std::size_t>(outWidth) * static_cast<std::size_t>(outComponents));
    // A file whose data end early (the library would go on decoding zeros) costs no more than the
    // data it holds: the rows beyond them are filled, not decoded. A file of several scans has
    // read them all by now: only an end inside the first scan leaves rows with nothing at all.
    const unsigned height = info->output_height;
    unsigned rowsHeld = height;
    if (multiScan && d->error.dataEnded && d->error.endScan <= 1 && info->total_iMCU_rows > 0) {
        const std::uint64_t reached = std::uint64_t{d->error.endBlockRow} + 1;
        rowsHeld = static_cast<unsigned>(std::min<std::uint64_t>(
            height, (reached * height + info->total_iMCU_rows - 1) / info->total_iMCU_rows));
    }
    while (info->output_scanline < rowsHeld) {
        const int y = static_cast<int>(info->output_scanline);
        const bool inside = y >= rect.top && y < rect.bottom;
        JSAMPROW row = inside && direct ? buffer.PixelAddress(0, y) : m_row.data();
        jpeg_read_scanlines(info, &row, 1);
        if (!multiScan && d->error.dataEnded) {
            rowsHeld = info->output_scanline;
        }
        if (!inside || direct || copyWidth == 0) {
            continue;
        }
        std::uint8_t* span = m_row.data() + static_cast<std::size_t>(left) * outComponents;
        std::uint8_t* target = buffer.PixelAddress(left, y);
        if (wide) {
            ConvertPixels(target, buffer.m_nFormat, nullptr, copyWidth, span, buffer.m_nFormat,
                          nullptr);
        } else if (components == 1) {
            GreyToColour(target, span, copyWidth);
        } else {
            if (m_bInvertCmyk) {
                for (int i = 0; i < 4 * copyWidth; ++i) {
                    span[i] = static_cast<std::uint8_t>(255 - span[i]);
                }
            }
            CmykToColour(target, span, copyWidth, buffer.m_nFormat == PixelBGR24);
        }
    }
    if (rowsHeld < height) {
        const int fillWidth = direct ? outWidth : copyWidth;
        const int fillLeft = direct ? 0 : left;
        const int last = std::min<int>(rect.bottom, static_cast<int>(height));
        for (int y = std::max<int>(rect.top, static_cast<int>(rowsHeld)); y < last; ++y) {
            if (fillWidth > 0) {
                std::memset(buffer.PixelAddress(fillLeft, y), kMissingRowGrey,
                            static_cast<std::size_t>(fillWidth) * 3);
            }
        }
    }
    // Every row is out: the end-of-image marker adds nothing to the picture, and looking for it
    // would read whatever follows the data, to the end of the file.
    jpeg_abort_decompress(info);
    d->error.jump = nullptr;
    m_row.clear();
    m_row.shrink_to_fit();
    return true;
}

bool CJpegFile::Close() {
    bool ok = true;
    if (m_pFile != nullptr && m_bOpen) {
        if (m_bWriting && m_bFinished) {
            ok = m_pFile->Commit();
        } else {
            ok = !m_bWriting;
            m_pFile->Close();
        }
    }
    m_bOpen = false;
    m_bFinished = false;
    return ok;
}

void CJpegFile::SetImageSize(SIZE size) {
    if (size.cx != 0 || size.cy != 0) {
        m_sizes.RemoveAll();
        m_sizes.Add(size);
    }
}

bool CJpegFile::WriteRow(int /*row*/, const std::uint8_t* pixels) {
    // After a failure the compressor has no destination until the file is opened again.
    if (m_pCompress == nullptr || m_pCompress->info.mem == nullptr ||
        m_pCompress->info.dest == nullptr) {
        return false;
    }
    SJpegCompressor* c = m_pCompress.get();
    jpeg_compress_struct* info = &c->info;
    std::jmp_buf jump;
    c->error.jump = &jump;
    if (setjmp(jump) != 0) {
        c->error.jump = nullptr;
        m_bStarted = false;
        ResetCompressor();
        return false;
    }
    if (!m_bStarted) {
        if (m_sizes.IsEmpty()) {
            c->error.jump = nullptr;
            return false;
        }
        info->image_width = static_cast<JDIMENSION>(m_sizes[0].cx);
        info->image_height = static_cast<JDIMENSION>(m_sizes[0].cy);
        info->input_components = BytesPerPixel(m_nFormat);
        // Blue-first rows go in as they are: the library reads either order.
        info->in_color_space = m_nFormat == PixelBGR24   ? JCS_EXT_BGR
                               : m_nFormat == PixelRGB24 ? JCS_RGB
                                                         : JCS_GRAYSCALE;
        jpeg_set_defaults(info);
        jpeg_set_quality(info, m_nQuality, TRUE);
        jpeg_start_compress(info, TRUE);
        m_bStarted = true;
    }
    // The library only reads the row.
    JSAMPROW row = const_cast<JSAMPROW>(pixels);
    jpeg_write_scanlines(info, &row, 1);
    if (info->next_scanline >= info->image_height) {
        jpeg_finish_compress(info);
        m_bFinished = true;
    }
    c->error.jump = nullptr;
    return true;
}

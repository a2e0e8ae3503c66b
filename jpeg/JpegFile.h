// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The JPEG codec over libjpeg: the decodable sizes of a file, reading and writing pictures.

#include "imaging/ImageBuffer.h"
#include "jpeg/DecodeBudget.h"
#include "platform/CodecFile.h"
#include "platform/GdiTypes.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct SJpegCompressor;
struct SJpegDecompressor;

// Sizes at which a picture can be decoded (or the one size it is written at).
class CSizeList {
public:
    void Add(SIZE size) { m_sizes.push_back(size); }
    void RemoveAll() { m_sizes.clear(); }
    int GetSize() const { return static_cast<int>(m_sizes.size()); }
    bool IsEmpty() const { return m_sizes.empty(); }
    const SIZE& operator[](int i) const { return m_sizes[static_cast<std::size_t>(i)]; }
    // Ascending width; equal widths keep their order.
    void SortByWidth();
    // The size with the greatest width + height, the first on a tie; (0, 0) when empty.
    SIZE Largest() const;

private:
    std::vector<SIZE> m_sizes;
};

// The codec object: one per file operation. Reads JPEG files into image buffers, at full size or
// scaled down by 2, 4 or 8, and writes rows of pixels as a JPEG file. Library failures make the
// call that met them return false. Safe on a worker: an object used by one thread at a time
// touches no shared state but the decode budget and never reaches the user interface.
class CJpegFile {
public:
    static constexpr unsigned modeRead = CCodecFile::modeRead;
    static constexpr unsigned modeWrite = CCodecFile::modeWrite;
    static constexpr unsigned modeCreate = CCodecFile::modeCreate;

    CJpegFile();
    ~CJpegFile();
    CJpegFile(const CJpegFile&) = delete;
    CJpegFile& operator=(const CJpegFile&) = delete;

    // Reading: opens the file and reads its header. Writing (modeCreate | modeWrite): creates the
    // file and readies the compressor; the file replaces the target only when Close finds the
    // whole picture written.
    bool Open(const std::string& path, unsigned flags, int* error = nullptr);
    // Reading from memory: the next Open reads the picture from these bytes (the whole file,
    // read ahead) instead of opening `path`. They must outlive the object's reading.
    void SetSourceBytes(std::span<const std::uint8_t> bytes) { m_sourceBytes = bytes; }
    // Read fails as soon as `stop` is set (from any thread); it must outlive the reading.
    void SetStop(const std::atomic<bool>* stop) { m_pStop = stop; }
    void BuildSizeList();
    bool SetOutput(SIZE size, int format);
    // What loading the picture at the output size takes, the decoder's buffers and the copies
    // made after it included: the reservation a decode makes on the shared budget.
    std::uint64_t LoadCostAtOutput() const;
    bool Read(CImageBuffer& buffer);
    // Closes the file. After writing, true only when the complete file took the target's place.
    bool Close();

    void SetImageSize(SIZE size);
    bool WriteRow(int row, const std::uint8_t* pixels);

    int m_nFormat = PixelRGB24;
    std::string m_strPath;
    CSizeList m_sizes;
    std::unique_ptr<SJpegCompressor> m_pCompress;
    std::unique_ptr<SJpegDecompressor> m_pDecompress;
    std::vector<std::uint8_t> m_row;
    std::uint16_t m_nComponents = 0;
    std::uint16_t m_nImageHeight = 0;
    std::uint16_t m_nImageWidth = 0;
    bool m_bStarted = false;
    int m_nQuality = 80;
    int m_nScaleDenom = 1;
    std::unique_ptr<CCodecFile> m_pFile;
    bool m_bOpen = false;
    bool m_bInvertCmyk = true;
    // Memory the last header read said a full-size decode of this picture takes (0: unknown).
    std::uint64_t m_nFullSizeCost = 0;
    // The EXIF Orientation tag (1 to 8) of the file last opened for reading; 0 when it has none.
    int m_nOrientation = 0;
    // The whole-picture coefficient buffer a multi-scan file needs at any output size.
    std::uint64_t m_nCoefficientBytes = 0;

private:
    bool OpenForWriting();
    void ResetDecompressor();
    void ResetCompressor();
    // Points the decompressor at the file's start, or at the bytes read ahead.
    void InstallSource();
    std::span<const std::uint8_t> m_sourceBytes;
    const std::atomic<bool>* m_pStop = nullptr;
    bool m_bWriting = false;
    bool m_bFinished = false;
};

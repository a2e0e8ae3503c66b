// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The glue between the codec object and libjpeg: the file-backed source and destination managers
// and the error manager whose error_exit leaves the library with longjmp. Only the codec's own
// sources include this header.

#include "platform/CodecFile.h"

#include <atomic>
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include <jpeglib.h>

constexpr int kJpegFileBufferSize = 4096;

// The standard error manager with error_exit replaced: it destroys the library object and jumps
// to the guard armed by the codec call that is running (jump), which then reports failure.
struct SJpegErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf* jump;
    // Set when the compressed data ran out inside a scan (the library then goes on with zeros):
    // the scan it happened in and the row of blocks (iMCU row) it reached.
    bool dataEnded;
    int endScan;
    unsigned endBlockRow;
};

struct SJpegDecompressor {
    jpeg_decompress_struct info;
    SJpegErrorManager error;
};

struct SJpegCompressor {
    jpeg_compress_struct info;
    SJpegErrorManager error;
};

// Sets up the standard error manager with the replaced error_exit, silent messages and the
// recording of data that end early.
jpeg_error_mgr* JpegStdError(SJpegErrorManager& error);

// Forgets an early end recorded by an earlier decode.
void JpegClearDataEnd(SJpegErrorManager& error);

// Installs a progress monitor that fails the decode once a file holds more than kJpegMaxScans
// scans: every scan costs a pass over all blocks, so a small file of many empty scans would
// otherwise keep the decoder busy for minutes. Real progressive files have about ten. It also
// fails the decode once `stop` (when given) is set, from any thread: a decode nobody wants any
// more gives its thread back within a row of blocks.
constexpr int kJpegMaxScans = 500;
void JpegLimitScans(j_decompress_ptr cinfo, const std::atomic<bool>* stop = nullptr);

// The sources hand the library no more than the picture its frame header declares can need, and
// fail the decode once `stop` (when given) is set: a file of a small picture padded with
// gigabytes is not read to its end, and an abandoned decode reads no further.
// Before the frame header: the markers a camera puts there (EXIF, a colour profile of up to 255
// parts of 64 KB, XMP) fit with room to spare.
constexpr std::uint64_t kJpegMaxHeaderBytes = std::uint64_t{20} << 20;
// Per block and scan: 64 codes of 16 bits with 15 bits of value (twelve-bit samples), each byte
// stuffed; real files hold about a tenth of it.
constexpr std::uint64_t kJpegMaxBlockBytes = 512;
// The tables and markers beside the frame header and each scan.
constexpr std::uint64_t kJpegMarkerMargin = std::uint64_t{1} << 20;
// Bytes skipped looking for the next marker: real files have none, or a few bytes of fill.
constexpr unsigned kJpegMaxSkippedBytes = 1u << 20;

void jpeg_cfile_src(j_decompress_ptr cinfo, CCodecFile* file,
                    const std::atomic<bool>* stop = nullptr);
// A file's bytes read whole, decoded from memory; data that end early fail as a file's would.
void jpeg_bytes_src(j_decompress_ptr cinfo, const unsigned char* bytes, std::size_t size,
                    const std::atomic<bool>* stop = nullptr);
void jpeg_cfile_dest(j_compress_ptr cinfo, CCodecFile* file);

int JpegFileRead(CCodecFile* file, void* buffer, int count);
int JpegFileWrite(CCodecFile* file, const void* buffer, int count);
int JpegFileFlush(CCodecFile* file);

// SPDX-License-Identifier: GPL-3.0-or-later
// libjpeg's source and destination over the codec's file, and its error and message handlers.
#include "jpeg/JpegGlue.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include <jerror.h>
// The marker reader's state (whether the frame header was read, bytes skipped between markers):
// what the source bounds its reading by.
#include <jpegint.h>

namespace {

// Reads the codec's file, or hands over the bytes of a file read whole (file null).
struct SFileSource {
    jpeg_source_mgr pub;
    CCodecFile* file;
    JOCTET* buffer;
    boolean startOfFile;
    const JOCTET* memory;
    std::size_t memorySize;
    const std::atomic<bool>* stop;
    // Bytes handed to the library since the file's start, and how many it had when the frame
    // header was first seen (0: not yet).
    std::uint64_t handed;
    std::uint64_t frameAt;
};

struct SFileDestination {
    jpeg_destination_mgr pub;
    CCodecFile* file;
    JOCTET* buffer;
};

// Library messages are diagnostics only; nothing reaches the user from here.
void OutputMessage(j_common_ptr cinfo) {
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
}

[[noreturn]] void ErrorExit(j_common_ptr cinfo) {
    (*cinfo->err->output_message)(cinfo);
    auto* error = reinterpret_cast<SJpegErrorManager*>(cinfo->err);
    std::jmp_buf* jump = error->jump;
    jpeg_destroy(cinfo);
    if (jump == nullptr) {
        std::abort(); // a library call outside a guard: never returns into the library
    }
    std::longjmp(*jump, 1);
}

// Warnings are counted as the standard manager counts them; a marker met inside the entropy-coded
// data (the data ended before the scan did) is remembered, so that the reader can stop decoding
// rows the file holds nothing for.
void EmitMessage(j_common_ptr cinfo, int level) {
    if (level >= 0) {
        return; // trace messages
    }
    auto* error = reinterpret_cast<SJpegErrorManager*>(cinfo->err);
    ++error->pub.num_warnings;
    if (error->pub.msg_code == JWRN_HIT_MARKER && cinfo->is_decompressor && !error->dataEnded) {
        auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
        error->dataEnded = true;
        error->endScan = d->input_scan_number;
        error->endBlockRow = d->input_iMCU_row;
    }
}

// The progress monitor with the flag that stops the decode.
struct SProgress {
    jpeg_progress_mgr pub;
    const std::atomic<bool>* stop;
};

void CountScans(j_common_ptr cinfo) {
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    const std::atomic<bool>* stop = reinterpret_cast<SProgress*>(cinfo->progress)->stop;
    if (d->input_scan_number > kJpegMaxScans ||
        (stop != nullptr && stop->load(std::memory_order_acquire))) {
        ERREXIT(cinfo, JERR_BAD_PROGRESSION); // any fatal code: the reader only sees the failure
    }
}

void InitSource(j_decompress_ptr cinfo) {
    auto* src = reinterpret_cast<SFileSource*>(cinfo->src);
    src->startOfFile = TRUE;
    src->handed = 0;
    src->frameAt = 0;
}

// The most bytes a picture of this file can need: no more than kJpegMaxHeaderBytes before its
// frame header says its size; then, for each scan begun, the data every block of the picture can
// hold at most (every code at its longest, every byte stuffed) and room for the scan's tables.
// A file beyond that, or one whose gap between markers is longer than any picture leaves, holds
// nothing the picture needs: the decode fails there instead of reading the rest of it.
std::uint64_t Allowance(j_decompress_ptr cinfo, SFileSource* src) {
    if (cinfo->marker == nullptr || !cinfo->marker->saw_SOF) {
        return kJpegMaxHeaderBytes;
    }
    if (src->frameAt == 0) {
        src->frameAt = std::max<std::uint64_t>(src->handed, 1);
    }
    // Every component at full resolution, with the padding to whole MCUs (at most 4 blocks).
    const std::uint64_t across = (std::uint64_t{cinfo->image_width} + 7) / 8 + 4;
    const std::uint64_t down = (std::uint64_t{cinfo->image_height} + 7) / 8 + 4;
    const std::uint64_t blocks =
        across * down * static_cast<std::uint64_t>(std::max(cinfo->num_components, 1));
    const std::uint64_t scans = static_cast<std::uint64_t>(std::max(cinfo->input_scan_number, 1));
    return src->frameAt + kJpegMarkerMargin +
           scans * (blocks * kJpegMaxBlockBytes + kJpegMarkerMargin);
}

// How many bytes the library may be handed now (0: none, the decode fails).
std::size_t BytesAllowed(j_decompress_ptr cinfo, SFileSource* src, std::size_t wanted) {
    // A decode nobody wants any more stops at its next read, not only at its next row.
    if (src->stop != nullptr && src->stop->load(std::memory_order_acquire)) {
        return 0;
    }
    if (cinfo->marker != nullptr && cinfo->marker->discarded_bytes > kJpegMaxSkippedBytes) {
        return 0;
    }
    const std::uint64_t allowance = Allowance(cinfo, src);
    if (src->handed >= allowance) {
        return 0;
    }
    return static_cast<std::size_t>(std::min<std::uint64_t>(wanted, allowance - src->handed));
}

boolean FillInputBuffer(j_decompress_ptr cinfo) {
    auto* src = reinterpret_cast<SFileSource*>(cinfo->src);
    if (src->file == nullptr) {
        // The bytes come from memory, within the same bound; asking again once they are all
        // handed over means they ended early, as a file would.
        if (src->handed >= src->memorySize) {
            ERREXIT(cinfo, src->startOfFile ? JERR_INPUT_EMPTY : JWRN_JPEG_EOF);
        }
        const std::size_t count =
            BytesAllowed(cinfo, src, src->memorySize - static_cast<std::size_t>(src->handed));
        if (count == 0) {
            ERREXIT(cinfo, JERR_FILE_READ);
        }
        src->pub.next_input_byte = src->memory + src->handed;
        src->pub.bytes_in_buffer = count;
        src->handed += count;
        src->startOfFile = FALSE;
        return TRUE;
    }
    const std::size_t allowed = BytesAllowed(cinfo, src, kJpegFileBufferSize);
    if (allowed == 0) {
        ERREXIT(cinfo, JERR_FILE_READ);
    }
    int count = JpegFileRead(src->file, src->buffer, static_cast<int>(allowed));
    if (count == 0) {
        // A file that ends early fails: no end-of-image marker is made up for missing data.
        if (src->startOfFile) {
            ERREXIT(cinfo, JERR_INPUT_EMPTY);
        }
        ERREXIT(cinfo, JWRN_JPEG_EOF);
    }
    src->pub.next_input_byte = src->buffer;
    src->pub.bytes_in_buffer = static_cast<std::size_t>(count);
    src->handed += static_cast<std::uint64_t>(count);
    src->startOfFile = FALSE;
    return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count) {
    if (count <= 0) {
        return;
    }
    jpeg_source_mgr* src = cinfo->src;
    while (count > static_cast<long>(src->bytes_in_buffer)) {
        count -= static_cast<long>(src->bytes_in_buffer);
        FillInputBuffer(cinfo);
    }
    src->next_input_byte += count;
    src->bytes_in_buffer -= static_cast<std::size_t>(count);
}

void TermSource(j_decompress_ptr) {}

void InitDestination(j_compress_ptr cinfo) {
    auto* dest = reinterpret_cast<SFileDestination*>(cinfo->dest);
    dest->buffer = static_cast<JOCTET*>((*cinfo->mem->alloc_small)(
        reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE, kJpegFileBufferSize * sizeof(JOCTET)));
    dest->pub.next_output_byte = dest->buffer;
    dest->pub.free_in_buffer = kJpegFileBufferSize;
}

boolean EmptyOutputBuffer(j_compress_ptr cinfo) {
    auto* dest = reinterpret_cast<SFileDestination*>(cinfo->dest);
    if (JpegFileWrite(dest->file, dest->buffer, kJpegFileBufferSize) != kJpegFileBufferSize) {
        ERREXIT(cinfo, JERR_FILE_WRITE);
    }
    dest->pub.next_output_byte = dest->buffer;
    dest->pub.free_in_buffer = kJpegFileBufferSize;
    return TRUE;
}

void TermDestination(j_compress_ptr cinfo) {
    auto* dest = reinterpret_cast<SFileDestination*>(cinfo->dest);
    int pending = kJpegFileBufferSize - static_cast<int>(dest->pub.free_in_buffer);
    if (pending != 0 && JpegFileWrite(dest->file, dest->buffer, pending) != pending) {
        ERREXIT(cinfo, JERR_FILE_WRITE);
    }
    if (JpegFileFlush(dest->file) != 0) {
        ERREXIT(cinfo, JERR_FILE_WRITE);
    }
}

} // namespace

jpeg_error_mgr* JpegStdError(SJpegErrorManager& error) {
    jpeg_error_mgr* pub = jpeg_std_error(&error.pub);
    pub->error_exit = ErrorExit;
    pub->output_message = OutputMessage;
    pub->emit_message = EmitMessage;
    error.jump = nullptr;
    JpegClearDataEnd(error);
    return pub;
}

void JpegClearDataEnd(SJpegErrorManager& error) {
    error.dataEnded = false;
    error.endScan = 0;
    error.endBlockRow = 0;
}

void JpegLimitScans(j_decompress_ptr cinfo, const std::atomic<bool>* stop) {
    if (cinfo->progress == nullptr) {
        auto* monitor = static_cast<SProgress*>((*cinfo->mem->alloc_small)(
            reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(SProgress)));
        *monitor = SProgress{};
        monitor->pub.progress_monitor = CountScans;
        cinfo->progress = &monitor->pub;
    }
    reinterpret_cast<SProgress*>(cinfo->progress)->stop = stop;
}

namespace {

SFileSource* InstallSource(j_decompress_ptr cinfo) {
    if (cinfo->src == nullptr) {
        auto common = reinterpret_cast<j_common_ptr>(cinfo);
        auto* src = static_cast<SFileSource*>(
            (*cinfo->mem->alloc_small)(common, JPOOL_PERMANENT, sizeof(SFileSource)));
        src->buffer = static_cast<JOCTET*>((*cinfo->mem->alloc_small)(
            common, JPOOL_PERMANENT, kJpegFileBufferSize * sizeof(JOCTET)));
        cinfo->src = &src->pub;
    }
    auto* src = reinterpret_cast<SFileSource*>(cinfo->src);
    src->pub.init_source = InitSource;
    src->pub.fill_input_buffer = FillInputBuffer;
    src->pub.skip_input_data = SkipInputData;
    src->pub.resync_to_restart = jpeg_resync_to_restart;
    src->pub.term_source = TermSource;
    src->pub.bytes_in_buffer = 0;
    src->pub.next_input_byte = nullptr;
    src->handed = 0;
    src->frameAt = 0;
    return src;
}

} // namespace

void jpeg_cfile_src(j_decompress_ptr cinfo, CCodecFile* file, const std::atomic<bool>* stop) {
    SFileSource* src = InstallSource(cinfo);
    src->stop = stop;
    src->file = file;
    src->memory = nullptr;
    src->memorySize = 0;
}

void jpeg_bytes_src(j_decompress_ptr cinfo, const unsigned char* bytes, std::size_t size,
                    const std::atomic<bool>* stop) {
    SFileSource* src = InstallSource(cinfo);
    src->stop = stop;
    src->file = nullptr;
    src->memory = bytes;
    src->memorySize = size;
}

void jpeg_cfile_dest(j_compress_ptr cinfo, CCodecFile* file) {
    if (cinfo->dest == nullptr) {
        cinfo->dest = static_cast<jpeg_destination_mgr*>((*cinfo->mem->alloc_small)(
            reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(SFileDestination)));
    }
    auto* dest = reinterpret_cast<SFileDestination*>(cinfo->dest);
    dest->pub.init_destination = InitDestination;
    dest->pub.empty_output_buffer = EmptyOutputBuffer;
    dest->pub.term_destination = TermDestination;
    dest->file = file;
}

int JpegFileRead(CCodecFile* file, void* buffer, int count) {
    return file->Read(buffer, count);
}

int JpegFileWrite(CCodecFile* file, const void* buffer, int count) {
    return file->Write(buffer, count) ? count : 0;
}

int JpegFileFlush(CCodecFile* file) {
    return file->Flush() ? 0 : 1;
}

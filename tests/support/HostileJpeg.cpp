// SPDX-License-Identifier: GPL-3.0-or-later
// Makes the hostile JPEG files of HostileJpeg.h through libjpeg, with the frame header patched.

#include "support/HostileJpeg.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include <jpeglib.h>

namespace {

// Produces unusual JPEG files for tests. MakeJpeg compresses a generated pixel pattern in memory
// through libjpeg and can then patch a different size into the frame header, leaving the coded
// data as it was. WriteZeroPaddedJpeg keeps only that file's headers and stretches the result to a
// requested size on disk. A libjpeg error jumps back into Encode through the failure record, and
// from there on it travels to the callers as an empty string.
struct Failure {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

// libjpeg requires that error_exit not return. The cast works because pub is the first member of
// Failure, so both share one address.
void Fail(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<Failure*>(cinfo->err)->jump, 1);
}

void Quiet(j_common_ptr) {}

// Rewrites the height and width of the first frame header (SOFn).
void DeclareSize(std::string& bytes, int width, int height) {
    for (std::size_t i = 2; i + 9 < bytes.size(); ++i) {
        const auto marker = static_cast<unsigned char>(bytes[i + 1]);
        // C4, C8 and CC lie in the SOF range but are not frame headers (C4 holds Huffman tables).
        if (static_cast<unsigned char>(bytes[i]) == 0xFF && marker >= 0xC0 && marker <= 0xCF &&
            marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            // Marker, segment length and precision take five bytes, so height starts at i + 5 and
            // width at i + 7. A width of 300 is stored as 01 2C.
            bytes[i + 5] = static_cast<char>(height >> 8);
            bytes[i + 6] = static_cast<char>(height & 0xFF);
            bytes[i + 7] = static_cast<char>(width >> 8);
            bytes[i + 8] = static_cast<char>(width & 0xFF);
            return;
        }
    }
}

// Codes the pixels; false when libjpeg refused. No object with a destructor lives in this frame,
// so the jump out of the library skips nothing.
bool Encode(const JpegRecipe& recipe, const std::uint8_t* pixels, unsigned char** out,
            unsigned long* size) {
    jpeg_compress_struct info{};
    Failure failure{};
    info.err = jpeg_std_error(&failure.pub);
    failure.pub.error_exit = Fail;
    failure.pub.output_message = Quiet;
    // Must be set before the first library call that can fail, creation included; the zeroed info
    // can be destroyed even then.
    if (setjmp(failure.jump) != 0) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, out, size);
    info.image_width = static_cast<JDIMENSION>(recipe.width);
    info.image_height = static_cast<JDIMENSION>(recipe.height);
    info.input_components = recipe.components;
    info.in_color_space = recipe.components == 1   ? JCS_GRAYSCALE
                          : recipe.components == 3 ? JCS_RGB
                          : recipe.components == 4 ? JCS_CMYK
                                                   : JCS_UNKNOWN;
    // Needs in_color_space already set, as it picks the file's colour space from it, and must come
    // before the settings below, which it would reset.
    jpeg_set_defaults(&info);
    // The defaults sample luma 2x2 against chroma 1x1; luma at 1x1 stores all three components at
    // full resolution.
    if (recipe.components == 3 && !recipe.subsampled) {
        info.comp_info[0].h_samp_factor = 1;
        info.comp_info[0].v_samp_factor = 1;
    }
    if (recipe.progressive) {
        jpeg_simple_progression(&info);
    }
    info.arith_code = recipe.arithmetic ? TRUE : FALSE;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(pixels) + static_cast<std::size_t>(info.next_scanline) *
                                                          recipe.width * recipe.components;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

std::string MakeJpeg(const JpegRecipe& recipe) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(recipe.width) * recipe.height *
                                     recipe.components);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = static_cast<std::uint8_t>(i * 7 % 251);
    }
    unsigned char* out = nullptr;
    unsigned long size = 0;
    const bool ok = Encode(recipe, pixels.data(), &out, &size);
    std::string bytes = ok ? std::string(reinterpret_cast<const char*>(out), size) : std::string();
    // Starting from a null pointer, libjpeg allocates the buffer with malloc and leaves it to the
    // caller, so the bytes are copied out first.
    std::free(out);
    // One non-zero field patches both, so the other is written even when it is 0.
    if (!bytes.empty() && (recipe.declaredWidth != 0 || recipe.declaredHeight != 0)) {
        DeclareSize(bytes, recipe.declaredWidth, recipe.declaredHeight);
    }
    return bytes;
}

std::string WriteZeroPaddedJpeg(const std::string& path, const JpegRecipe& recipe,
                                std::uint64_t size, bool comments) {
    std::string bytes = MakeJpeg(recipe);
    const std::size_t scan = bytes.find("\xFF\xDA", 2);
    // An empty string from a failed encoding ends here too, as no scan marker is found.
    if (scan == std::string::npos || scan + 4 > bytes.size()) {
        return {};
    }
    // The length includes its own two bytes but not the marker: a scan header at 600 with length
    // 12 cuts the file to 614 bytes, right where the coded data began.
    const std::size_t length = (static_cast<unsigned char>(bytes[scan + 2]) << 8) |
                               static_cast<unsigned char>(bytes[scan + 3]);
    bytes.resize(scan + 2 + length);
    if (comments) {
        // The scan's data end at once; then comments of the largest length, to `size`.
        bytes += std::string(64, '\0');
        // FF FF declares 65535 bytes, the two length bytes plus 65533 of text, so each comment
        // adds 65537 to the file.
        const std::string comment = std::string("\xFF\xFE\xFF\xFF", 4) + std::string(65533, 'x');
        while (bytes.size() + comment.size() <= size) {
            bytes += comment;
        }
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return {};
    }
    // ftruncate extends the file with zeros without writing them out, and the max keeps a small
    // size from cutting off the headers.
    const bool ok =
        ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
        ::ftruncate(fd, static_cast<off_t>(std::max<std::uint64_t>(size, bytes.size()))) == 0;
    ::close(fd);
    return ok ? path : std::string();
}

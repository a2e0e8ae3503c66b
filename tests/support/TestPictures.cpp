// SPDX-License-Identifier: GPL-3.0-or-later
// Test pictures whose colours show their orientation, and their JPEG coding.
#include "support/TestPictures.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>

#include <jpeglib.h>

namespace {

// Marker numbers start at 1 and this table at 0, so picture k uses entry k - 1. Each entry differs
// from each quadrant colour by at least 60 in some channel (yellow against entry 5, for one),
// beyond the default tolerance of 48.
constexpr Rgb kMarkers[12] = {
    {255, 255, 255}, {0, 0, 0},       {255, 0, 255}, {0, 255, 255}, {128, 128, 128}, {250, 150, 30},
    {128, 0, 128},   {255, 160, 200}, {0, 128, 128}, {128, 128, 0}, {0, 0, 128},     {140, 80, 20},
};

// Rounds down to a multiple of 8 for the sizes used here: 50 gives 48, and anything below 8 gives
// 0.
int Floor8(int v) {
    return v / 8 * 8;
}

// libjpeg's fatal errors leave through longjmp to the call that started the work.
struct ErrorManager {
    // Must stay the first member: libjpeg knows only this part, and ErrorExit casts its address
    // back to the whole ErrorManager.
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

// libjpeg requires that error_exit does not return. The jump goes to the setjmp of the coding or
// decoding function, which is still running and set it before its first libjpeg call that can
// fail.
void ErrorExit(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

void SilentMessage(j_common_ptr) {}

} // namespace

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << ")";
}

Rgb MarkerColor(int k) {
    // Number 13 wraps to entry 0 again. Zero and below give black, which is also the colour of
    // marker 2, so test the number and not the colour to learn whether there is a marker.
    return k <= 0 ? Rgb{} : kMarkers[(k - 1) % 12];
}

// The braces fill top-left, top-right, bottom-left, bottom-right. A quarter turn clockwise carries
// the bottom-left colour to the top-left, so `Right` reads blue, red, yellow, green.
Quadrants QuadrantColors(Turn turn) {
    const Rgb tl = kTopLeftColor, tr = kTopRightColor, bl = kBottomLeftColor,
              br = kBottomRightColor;
    switch (turn) {
    case Turn::Right:
        return {bl, tl, br, tr};
    case Turn::Half:
        return {br, bl, tr, tl};
    case Turn::Left:
        return {tr, br, tl, bl};
    case Turn::None:
        break;
    }
    return {tl, tr, bl, br};
}

// Each channel must be within the tolerance by itself; the differences are not summed. The bytes
// are promoted to int before subtraction, so a negative difference does not wrap.
bool ColorNear(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

::testing::AssertionResult QuadrantsMatch(const PixelSampler& sample, int left, int top, int width,
                                          int height, Turn turn, int tolerance) {
    // The four points lie at a quarter and three quarters of each side, clear of the marker box,
    // which reaches about an eighth of the side from the middle. A rectangle 100 wide is sampled
    // at 25 and 75. The first mismatch ends the check and is the one reported.
    const Quadrants want = QuadrantColors(turn);
    struct Spot {
        const char* name;
        int x, y;
        Rgb want;
    } spots[] = {
        {"top-left", left + width / 4, top + height / 4, want.topLeft},
        {"top-right", left + width * 3 / 4, top + height / 4, want.topRight},
        {"bottom-left", left + width / 4, top + height * 3 / 4, want.bottomLeft},
        {"bottom-right", left + width * 3 / 4, top + height * 3 / 4, want.bottomRight},
    };
    for (const Spot& spot : spots) {
        Rgb got = sample(spot.x, spot.y);
        if (!ColorNear(got, spot.want, tolerance)) {
            return ::testing::AssertionFailure()
                   << spot.name << " quadrant at (" << spot.x << "," << spot.y << ") is " << got
                   << ", expected " << spot.want;
        }
    }
    return ::testing::AssertionSuccess();
}

int MarkerAt(const PixelSampler& sample, int left, int top, int width, int height, int tolerance) {
    // The middle lies inside the box when the picture has one. Without a box it shows a quadrant
    // colour, which is near no marker at the default tolerance, so the result is 0.
    Rgb got = sample(left + width / 2, top + height / 2);
    for (int k = 1; k <= 12; ++k) {
        if (ColorNear(got, MarkerColor(k), tolerance)) {
            return k;
        }
    }
    return 0;
}

std::vector<std::uint8_t> MakeTestPixels(int width, int height, int marker) {
    std::vector<std::uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    const int midX = Floor8(width / 2), midY = Floor8(height / 2);
    // Half the box's size. A side of 64 has its middle at 32 and a half size of 8, so the box
    // covers pixels 24 to 39; a side of 63 gives 63 / 8 = 7, rounded down to 0, and no box is
    // drawn.
    const int boxX = Floor8(width / 8), boxY = Floor8(height / 8);
    const bool bMarker = marker > 0 && boxX > 0 && boxY > 0;
    const Rgb markerColor = MarkerColor(marker);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Rgb c = y < midY ? (x < midX ? kTopLeftColor : kTopRightColor)
                             : (x < midX ? kBottomLeftColor : kBottomRightColor);
            if (bMarker && x >= midX - boxX && x < midX + boxX && y >= midY - boxY &&
                y < midY + boxY) {
                c = markerColor;
            }
            std::uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
        }
    }
    return rgb;
}

std::string EncodeTestJpeg(int width, int height, int marker, int quality, bool progressive) {
    std::vector<std::uint8_t> rgb = MakeTestPixels(width, height, marker);
    jpeg_compress_struct cinfo{};
    ErrorManager err{};
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = ErrorExit;
    err.pub.output_message = SilentMessage;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
        return {};
    }
    jpeg_create_compress(&cinfo);
    // With no buffer given, libjpeg allocates one that the caller must free. The pointer and size
    // are final only after jpeg_finish_compress, and jpeg_destroy_compress leaves the buffer
    // alone, so the bytes can be copied after both.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The input colour space must be set before this call, which derives the file's components
    // from it. The call also resets sampling and scan settings, so quality, the sampling factors
    // and progression have to follow it. Its default gives luma a factor of 2 and chroma 1;
    // lowering luma to 1 makes all three equal.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    // No chroma subsampling: the quadrant edges stay sharp.
    cinfo.comp_info[0].h_samp_factor = 1;
    cinfo.comp_info[0].v_samp_factor = 1;
    if (progressive) {
        jpeg_simple_progression(&cinfo);
    }
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // jpeg_write_scanlines advances next_scanline itself, which is what moves the row and ends
        // the loop.
        JSAMPROW row = &rgb[static_cast<size_t>(cinfo.next_scanline) * width * 3];
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return bytes;
}

Rgb DecodedPicture::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        // Outside the picture reads as black, which is near no quadrant colour, so a misplaced
        // rectangle fails a quadrant check instead of reading past the buffer.
        return {};
    }
    const std::uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return {p[0], p[1], p[2]};
}

PixelSampler DecodedPicture::Sampler() const {
    // The sampler keeps a pointer to this picture, so the picture must outlive it and stay where
    // it is.
    return [this](int x, int y) { return At(x, y); };
}

bool DecodeJpegBytes(const std::string& bytes, DecodedPicture& picture) {
    if (bytes.empty()) {
        return false;
    }
    jpeg_decompress_struct cinfo{};
    ErrorManager err{};
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = ErrorExit;
    err.pub.output_message = SilentMessage;
    // A failure before the size is known leaves `picture` as it was; a later one leaves the size
    // set and the rows not yet decoded black, so use the picture only when the result is true.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    // Set after jpeg_read_header, which chooses a default from the file, and before decoding
    // starts. The buffer below counts on three bytes per pixel, for a grey file too.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    picture.width = static_cast<int>(cinfo.output_width);
    picture.height = static_cast<int>(cinfo.output_height);
    picture.rgb.assign(static_cast<size_t>(picture.width) * picture.height * 3, 0);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = &picture.rgb[static_cast<size_t>(cinfo.output_scanline) * picture.width * 3];
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

bool DecodeJpegFile(const std::string& path, DecodedPicture& picture) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return DecodeJpegBytes(bytes, picture);
}

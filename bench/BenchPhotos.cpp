// SPDX-License-Identifier: GPL-3.0-or-later
// The benchmarks' photographs (Debian's wallpapers, else generated pictures) and their scratch
// folder.
#include "BenchPhotos.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

// Supplies the benchmarks with test photographs, each built on first request and kept until the
// program ends. An accessor decodes an installed wallpaper, or synthesises a picture when it
// cannot, and most then write a JPEG into the shared scratch folder; NaturePhoto keeps its pixels
// in memory instead. Each one also adds a line to the shared notes, telling which source was used.
// BareDecode and BareEncode do the plain libjpeg work beneath them.
const char* const kElephants = "/usr/share/backgrounds/mate/abstract/Elephants_5640x3172.jpg";
const char* const kNature = "/usr/share/backgrounds/mate/nature/Garden.jpg";

// Filled by the accessors' one-time initialisers, so it names just the pictures requested so far
// and is complete only after the runs.
std::string g_notes;

// Owns the temporary folder: made by the constructor and deleted with its contents by the
// destructor.
struct Scratch {
    std::string path;
    Scratch() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quillet-bench-XXXXXX").string();
        // mkdtemp overwrites the X's in place, so it needs a writable copy that ends in a null
        // character.
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (mkdtemp(buffer.data()) == nullptr) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        path = buffer.data();
    }
    ~Scratch() {
        // The overload with an error code does not throw for a file it cannot delete; the folder
        // is then just left behind.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

// A natural-looking picture: smooth colour gradients and waves, soft noise (`grain`, its standard
// deviation in levels), and hard-edged shapes, so the coder meets both flat areas and detail.
RgbRows Synthesise(int width, int height, unsigned seed, float grain = 6.0f) {
    RgbRows image(width, height);
    std::mt19937 random(seed);
    std::normal_distribution<float> noise(0.0f, grain);
    struct Disc {
        float x, y, r;
        int colour[3];
    };
    std::vector<Disc> discs;
    discs.reserve(40);
    for (int i = 0; i < 40; ++i) {
        // Braces evaluate their values from left to right, so a seed gives the same discs on each
        // run. The radius needs a height of at least 6; at 3172 it runs from 20 to 547.
        discs.push_back({static_cast<float>(random() % width),
                         static_cast<float>(random() % height),
                         static_cast<float>(20 + random() % (height / 6)),
                         {static_cast<int>(random() % 256), static_cast<int>(random() % 256),
                          static_cast<int>(random() % 256)}});
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float u = static_cast<float>(x) / width, v = static_cast<float>(y) / height;
            // Before discs and noise, red stays within 60 to 230, green within 45 to 215 and blue
            // within 40 to 180.
            float c[3] = {90 + 110 * u + 30 * std::sin(x / 170.0f),
                          70 + 120 * v + 25 * std::sin((x + y) / 230.0f),
                          160 - 100 * v + 20 * std::cos(y / 90.0f)};
            // Discs blend in list order, so a later one dominates where they overlap: a base of
            // 100 under a disc of 200 becomes 170.
            for (const Disc& d : discs) {
                float dx = x - d.x, dy = y - d.y;
                if (dx * dx + dy * dy < d.r * d.r) {
                    for (int k = 0; k < 3; ++k) {
                        c[k] = 0.3f * c[k] + 0.7f * d.colour[k];
                    }
                }
            }
            // One value serves all three channels, so the grain changes brightness rather than
            // hue. It can push a level out of range, hence the clamp below.
            float speck = noise(random);
            std::uint8_t* p = image.Row(y) + std::ptrdiff_t{3} * x;
            for (int k = 0; k < 3; ++k) {
                float value = c[k] + speck;
                p[k] = static_cast<std::uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
            }
        }
    }
    return image;
}

// Bilinear resampling to another size.
RgbRows Resample(const RgbRows& source, int width, int height) {
    RgbRows image(width, height);
    for (int y = 0; y < height; ++y) {
        // Maps pixel centres, not corners: going from 4 rows to 2, row 0 lands at 0.5, halfway
        // between source rows 0 and 1.
        float sy = (y + 0.5f) * source.height / height - 0.5f;
        // When enlarging, the first rows can map above the source: from 2 rows to 4, row 0 gives
        // -0.25. Clamping both the index and the fraction to 0 repeats the edge row, and y1 is
        // held at the last row likewise.
        int y0 = std::max(0, static_cast<int>(sy));
        int y1 = std::min(source.height - 1, y0 + 1);
        float fy = std::max(0.0f, sy - y0);
        for (int x = 0; x < width; ++x) {
            float sx = (x + 0.5f) * source.width / width - 0.5f;
            int x0 = std::max(0, static_cast<int>(sx));
            int x1 = std::min(source.width - 1, x0 + 1);
            float fx = std::max(0.0f, sx - x0);
            for (int k = 0; k < 3; ++k) {
                auto at = [&](int px, int py) {
                    return static_cast<float>(source.Row(py)[3 * px + k]);
                };
                float top = at(x0, y0) + (at(x1, y0) - at(x0, y0)) * fx;
                float bottom = at(x0, y1) + (at(x1, y1) - at(x0, y1)) * fx;
                image.Row(y)[3 * x + k] =
                    static_cast<std::uint8_t>(std::lround(top + (bottom - top) * fy));
            }
        }
    }
    return image;
}

} // namespace

const std::string& ScratchFolder() {
    // Created on the first call and destroyed at normal program exit, so the paths handed out are
    // good until then.
    static Scratch scratch;
    return scratch.path;
}

const std::string& ElephantsJpeg() {
    static const std::string path = [] {
        if (std::filesystem::exists(kElephants)) {
            g_notes += std::string("photo 5640x3172: ") + kElephants + "\n";
            return std::string(kElephants);
        }
        std::string made = ScratchFolder() + "/photo-5640x3172.jpg";
        BareEncode(Synthesise(5640, 3172, 1), made, 90);
        g_notes += "photo 5640x3172: generated (mate-backgrounds not installed), quality 90\n";
        return made;
    }();
    return path;
}

const std::string& BigProgressiveJpeg() {
    static const std::string path = [] {
        std::string made = ScratchFolder() + "/photo-5640x3172-progressive-q100.jpg";
        RgbRows image;
        // Reads the wallpaper itself rather than ElephantsJpeg's result, so the fallback is a
        // separate picture with its own seed and stronger grain.
        if (BareDecode(kElephants, 1, image)) {
            g_notes +=
                std::string("photo 5640x3172 progressive q100: ") + kElephants + ", coded again\n";
        } else {
            // The grain gives a photograph's amount of detail: the file comes near 14 MB.
            image = Synthesise(5640, 3172, 3, 11.0f);
            g_notes += "photo 5640x3172 progressive q100: generated (mate-backgrounds not "
                       "installed)\n";
        }
        BareEncode(image, made, 100, true);
        return made;
    }();
    return path;
}

namespace {

// The 5640 x 3172 photograph resampled to another size (a generated picture when it is not
// installed), coded baseline (4:2:0) at quality 92; the note names it.
std::string BaselinePhoto(int width, int height, unsigned seed) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    std::string made = ScratchFolder() + "/photo-" + size + "-baseline-q92.jpg";
    RgbRows image;
    if (BareDecode(kElephants, 1, image)) {
        // Width and height scale independently, so the proportions may change: 5640x3172 to
        // 6000x4000 stretches the height more than the width.
        image = Resample(image, width, height);
        g_notes += "photo " + size + " baseline q92: " + kElephants + ", resampled\n";
    } else {
        image = Synthesise(width, height, seed);
        g_notes += "photo " + size + " baseline q92: generated (mate-backgrounds not installed)\n";
    }
    BareEncode(image, made, 92);
    return made;
}

} // namespace

const std::string& Baseline24MpJpeg() {
    static const std::string path = BaselinePhoto(6000, 4000, 4);
    return path;
}

const std::string& Baseline100MpJpeg() {
    // The raw pixels alone take 12288 x 8192 x 3 bytes, about 302 MB, so the first call is costly
    // in time and memory.
    static const std::string path = BaselinePhoto(12288, 8192, 5);
    return path;
}

const CImageBuffer& NaturePhoto() {
    static const CImageBuffer photo = [] {
        RgbRows decoded;
        RgbRows image;
        if (BareDecode(kNature, 1, decoded)) {
            image = Resample(decoded, 3072, 2048);
            g_notes += std::string("photo 3072x2048: ") + kNature + ", resampled\n";
        } else {
            image = Synthesise(3072, 2048, 2);
            g_notes += "photo 3072x2048: generated (mate-backgrounds not installed)\n";
        }
        CImageBuffer buffer(CRect(0, 0, image.width, image.height));
        buffer.SetFormat(nullptr, PixelBGR24);
        buffer.Allocate();
        // Each row's address comes from the buffer, so nothing here depends on how its rows are
        // spaced or ordered.
        for (int y = 0; y < image.height; ++y) {
            const std::uint8_t* s = image.Row(y);
            std::uint8_t* t = buffer.PixelAddress(0, y);
            for (int x = 0; x < image.width; ++x, s += 3, t += 3) {
                // The decoded rows are RGB and the buffer is BGR: 10, 20, 30 is stored as 30, 20,
                // 10.
                t[0] = s[2];
                t[1] = s[1];
                t[2] = s[0];
            }
        }
        return buffer;
    }();
    return photo;
}

const std::string& PhotoNotes() {
    return g_notes;
}

// The bytes start uninitialised, which spares a pass over a large picture; whoever creates one
// must write each pixel before reading it.
RgbRows::RgbRows(int w, int h)
    : width(w), height(h),
      rgb(std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(w) * h * 3)) {}

// Returns false only when the file cannot be opened. A fatal decoding error goes to libjpeg's
// standard handler, which prints a message and exits the program.
bool BareDecode(const std::string& path, unsigned scaleDenom, RgbRows& image) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    jpeg_decompress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    // These settings belong between the two calls: reading the header resets them to defaults, and
    // starting the decompression fixes the output size from them.
    info.scale_denom = scaleDenom;
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    image = RgbRows(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
    // libjpeg advances output_scanline itself as rows are read, and all rows must be read before
    // jpeg_finish_decompress.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.Row(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    return true;
}

// Ends the program if the file cannot be created, so callers can use the path without checking a
// result.
void BareEncode(const RgbRows& image, const std::string& path, int quality, bool progressive) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::perror(path.c_str());
        std::exit(1);
    }
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(image.width);
    info.image_height = static_cast<JDIMENSION>(image.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; quality and progression come
    // after, or the defaults would replace them.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    if (progressive) {
        jpeg_simple_progression(&info);
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = image.Row(static_cast<int>(info.next_scanline));
        jpeg_write_scanlines(&info, &row, 1);
    }
    // Finishing writes out the data still buffered and the end marker, so it must come before the
    // file is closed.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
}

// Renders the program icon (icon resource 128) as the desktop's icon files: PNGs of the sizes
// asked for, area-averaged from the 32 x 32 drawing, and a scalable SVG of its pixels. Black,
// the colour behind the drawing, becomes transparent, so the film's holes show through.
//
// Usage: make-icons NAME FOLDER SIZE...
//   writes FOLDER/hicolor/<S>x<S>/apps/NAME.png for each SIZE and
//   FOLDER/hicolor/scalable/apps/NAME.svg
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <zlib.h>

#include "resources/Bitmaps.h"
#include "resources/Resources.h"

namespace {

// One pixel, straight (not premultiplied) alpha.
struct Rgba {
    // All zero by default, so a value-initialised pixel is fully transparent. SourcePixel returns
    // one for the background, and Resample starts from a whole vector of them.
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
};

// Gives a pixel that is either fully opaque or fully clear; partial alpha only arises later, from
// the averaging in Resample.
Rgba SourcePixel(const CBitmapResource& icon, int x, int y) {
    const int index = BitmapPixelIndex(icon, x, y);
    // Index 0 is the background, and a negative index must not reach the palette lookup below, as
    // it would read before the table.
    if (index <= 0) {
        return {};
    }
    const CBitmapColor c = kBitmapPalette[index];
    return {c.r, c.g, c.b, 255};
}

// Each target pixel takes the average of the source area it covers, weighted by the overlap;
// whole multiples of the source size come out as sharp blocks.
std::vector<Rgba> Resample(const CBitmapResource& icon, int size) {
    std::vector<Rgba> out(static_cast<size_t>(size) * size);
    // Source pixels per target pixel: 2 for a 32-pixel drawing at size 16, about 0.667 at size 48.
    // In the second case target column 1 spans 0.667 to 1.333 and takes equal thirds of a pixel
    // from source columns 0 and 1.
    const double step = static_cast<double>(icon.nWidth) / size;
    const double stepY = static_cast<double>(icon.nHeight) / size;
    for (int ty = 0; ty < size; ++ty) {
        const double y0 = ty * stepY, y1 = (ty + 1) * stepY;
        for (int tx = 0; tx < size; ++tx) {
            const double x0 = tx * step, x1 = (tx + 1) * step;
            double r = 0, g = 0, b = 0, a = 0, area = 0;
            // Starts at the source row holding y0. The test against nHeight keeps the last target
            // row inside the drawing should rounding push y1 just past the edge.
            for (int sy = static_cast<int>(y0); sy < y1 && sy < icon.nHeight; ++sy) {
                const double h = std::min<double>(sy + 1, y1) - std::max<double>(sy, y0);
                for (int sx = static_cast<int>(x0); sx < x1 && sx < icon.nWidth; ++sx) {
                    const double w = (std::min<double>(sx + 1, x1) - std::max<double>(sx, x0)) * h;
                    const Rgba p = SourcePixel(icon, sx, sy);
                    const double pa =
                        p.a / 255.0 * w; // premultiplied, so clear pixels add no colour
                    r += p.r * pa;
                    g += p.g * pa;
                    b += p.b * pa;
                    a += pa;
                    // Counts clear pixels too, whereas a counts only the opaque share. Colour is
                    // therefore divided by a and alpha by area: a 2 x 2 window with two red and
                    // two clear pixels gives r = 510 / 2 = 255 and alpha = 2 / 4 * 255 + 0.5 =
                    // 128, a half-transparent pure red.
                    area += w;
                }
            }
            Rgba& t = out[static_cast<size_t>(ty) * size + tx];
            // Nothing opaque under this pixel means it stays clear, and the divisions by a are
            // avoided. The cast truncates, so adding 0.5 rounds to nearest.
            if (a > 0) {
                t.r = static_cast<std::uint8_t>(std::clamp(r / a + 0.5, 0.0, 255.0));
                t.g = static_cast<std::uint8_t>(std::clamp(g / a + 0.5, 0.0, 255.0));
                t.b = static_cast<std::uint8_t>(std::clamp(b / a + 0.5, 0.0, 255.0));
                t.a = static_cast<std::uint8_t>(std::clamp(a / area * 255.0 + 0.5, 0.0, 255.0));
            }
        }
    }
    return out;
}

// PNG stores its integers most significant byte first, whatever the machine's own order; 32 is
// appended as 00 00 00 20.
void PutBigEndian(std::string& s, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        s.push_back(static_cast<char>((v >> shift) & 0xFF));
    }
}

// Appends one chunk: length, type, data, checksum. The length counts the data alone but the CRC
// covers type and data, hence the joined body. The type must have four characters.
void PutChunk(std::string& png, const char* type, const std::string& data) {
    PutBigEndian(png, static_cast<std::uint32_t>(data.size()));
    std::string body(type, 4);
    body += data;
    png += body;
    PutBigEndian(png,
                 static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                                  static_cast<uInt>(body.size()))));
}

// An RGBA PNG of the pixels; empty on failure.
std::string EncodePng(const std::vector<Rgba>& pixels, int size) {
    // Each row is one filter byte followed by four bytes a pixel, so size 32 gives 32 * 129 = 4128
    // bytes.
    std::string raw;
    for (int y = 0; y < size; ++y) {
        raw.push_back(0); // filter: none
        for (int x = 0; x < size; ++x) {
            const Rgba& p = pixels[static_cast<size_t>(y) * size + x];
            raw += {static_cast<char>(p.r), static_cast<char>(p.g), static_cast<char>(p.b),
                    static_cast<char>(p.a)};
        }
    }
    // Holds the buffer's capacity going into compress2 and the length actually used coming out,
    // which is why the string is cut down afterwards.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                  reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
                  Z_BEST_COMPRESSION) != Z_OK) {
        return {};
    }
    packed.resize(packedSize);
    std::string header;
    PutBigEndian(header, static_cast<std::uint32_t>(size));
    PutBigEndian(header, static_cast<std::uint32_t>(size));
    header += {8, 6, 0, 0, 0}; // 8 bits, RGBA, deflate, adaptive filters, no interlace
    std::string png = "\x89PNG\r\n\x1a\n";
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", {});
    return png;
}

// The drawing's pixels as squares, one rectangle per run of one colour in a row.
std::string EncodeSvg(const CBitmapResource& icon) {
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                      std::to_string(icon.nWidth) + "\" height=\"" + std::to_string(icon.nHeight) +
                      "\" viewBox=\"0 0 " + std::to_string(icon.nWidth) + " " +
                      std::to_string(icon.nHeight) + "\" shape-rendering=\"crispEdges\">\n";
    for (int y = 0; y < icon.nHeight; ++y) {
        for (int x = 0; x < icon.nWidth;) {
            // A row of indexes 0 0 5 5 5 3 gives no rectangle for the first two, one of width 3 at
            // x = 2 and one of width 1 at x = 5.
            const int index = BitmapPixelIndex(icon, x, y);
            int end = x + 1;
            while (end < icon.nWidth && BitmapPixelIndex(icon, end, y) == index) {
                ++end;
            }
            // The same test as in SourcePixel, so the SVG and the PNGs are transparent in the same
            // places.
            if (index > 0) {
                const CBitmapColor c = kBitmapPalette[index];
                // Room for '#', six hex digits and the terminator.
                char colour[8];
                std::snprintf(colour, sizeof colour, "#%02x%02x%02x", c.r, c.g, c.b);
                svg += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
                       "\" width=\"" + std::to_string(end - x) + "\" height=\"1\" fill=\"" +
                       colour + "\"/>\n";
            }
            x = end;
        }
    }
    return svg + "</svg>\n";
}

bool WriteFile(const std::filesystem::path& path, const std::string& data) {
    std::error_code ec;
    // The error code keeps this from throwing; if the folder could not be made, opening the file
    // fails and the check below reports it.
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    // Closing flushes the buffered data, so the stream state has to be tested after it to catch a
    // late write error. Empty data also counts as failure, since that is how EncodePng signals
    // one.
    out.close();
    if (!out || data.empty()) {
        std::fprintf(stderr, "make-icons: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: make-icons NAME FOLDER SIZE...\n");
        return 2;
    }
    const CBitmapResource* icon = FindBitmapResource(IDR_MAINFRAME);
    if (icon == nullptr) {
        std::fprintf(stderr, "make-icons: no icon resource\n");
        return 1;
    }
    const std::string name = argv[1];
    const std::filesystem::path themes = std::filesystem::path(argv[2]) / "hicolor";
    for (int i = 3; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        // atoi returns 0 for text that does not start with a number, so the lower bound rejects
        // that as well. PNGs of sizes given earlier have already been written by then.
        if (size < 1 || size > 1024) {
            std::fprintf(stderr, "make-icons: bad size %s\n", argv[i]);
            return 2;
        }
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        if (!WriteFile(themes / folder / "apps" / (name + ".png"),
                       EncodePng(Resample(*icon, size), size))) {
            return 1;
        }
    }
    return WriteFile(themes / "scalable" / "apps" / (name + ".svg"), EncodeSvg(*icon)) ? 0 : 1;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Reading printed PDF files back: pdftoppm rasters and pdfinfo fields.

#include "PdfPages.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "support/TempFolder.h"

namespace {

// Runs pdftoppm and pdfinfo through the shell and turns their results into pixels and text that
// tests can compare. Rasterise has the first page written as a PPM file in a temporary folder and
// ReadPpm loads it, while PdfInfoField searches the captured report. A command that fails shows up
// as an unreadable picture or an empty field.
std::string RunCommand(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r"); pipe != nullptr) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
            out.append(buffer, n);
        }
        ::pclose(pipe);
    }
    return out;
}

// Inside single quotes the shell takes everything literally except the quote itself, which is
// written by closing, escaping and reopening: it's becomes 'it'\''s'.
std::string Quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return q + "'";
}

bool ReadPpm(const std::string& path, PdfRaster& raster) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> raster.width >> raster.height >> maxValue;
    // Exactly one whitespace byte parts the header from the pixels; skipping more could swallow
    // pixel bytes that look like spaces.
    in.get();
    if (!in || magic != "P6" || maxValue != 255 || raster.width <= 0 || raster.height <= 0) {
        return false;
    }
    raster.rgb.resize(static_cast<std::size_t>(raster.width) * raster.height * 3);
    in.read(reinterpret_cast<char*>(raster.rgb.data()),
            static_cast<std::streamsize>(raster.rgb.size()));
    // A file shorter than its header promises sets the stream's fail state and is refused.
    return static_cast<bool>(in);
}

} // namespace

Rgb PdfRaster::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return {};
    }
    // Rows follow one another without padding: at width 576, pixel (2, 1) starts at byte (576 + 2)
    // * 3 = 1734.
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

PixelSampler PdfRaster::Sampler() const {
    // The sampler refers to this raster, which must outlive it.
    return [this](int x, int y) { return At(x, y); };
}

namespace {

bool Rasterise(const std::string& pdf, int dpi, const std::string& options, PdfRaster& raster) {
    CTempFolder temp;
    const std::string prefix = temp / "page";
    // With -singlefile no page number is added to the name, so the result is exactly prefix.ppm.
    RunCommand("pdftoppm -r " + std::to_string(dpi) + " -f 1 -l 1 -singlefile " + options + " " +
               Quoted(pdf) + " " + Quoted(prefix) + " 2>&1");
    return ReadPpm(prefix + ".ppm", raster);
}

} // namespace

bool RasterisePdf(const std::string& pdf, int dpi, PdfRaster& raster) {
    return Rasterise(pdf, dpi, "", raster);
}

bool RasterisePdfPart(const std::string& pdf, int dpi, int x, int y, int w, int h,
                      PdfRaster& raster) {
    return Rasterise(pdf, dpi,
                     "-x " + std::to_string(x) + " -y " + std::to_string(y) + " -W " +
                         std::to_string(w) + " -H " + std::to_string(h),
                     raster);
}

std::string PdfInfoField(const std::string& pdf, const std::string& field) {
    std::istringstream report(RunCommand("pdfinfo " + Quoted(pdf) + " 2>/dev/null"));
    for (std::string line; std::getline(report, line);) {
        // The match is at the start of the line, and the colon keeps "Page" from matching
        // "Pages:".
        if (line.rfind(field + ":", 0) == 0) {
            const std::size_t start = line.find_first_not_of(' ', field.size() + 1);
            return start == std::string::npos ? std::string() : line.substr(start);
        }
    }
    return {};
}

Extent InkExtent(const PdfRaster& raster) {
    // The sides start inverted, so the first ink pixel sets all four: one at (10, 20) gives 10,
    // 20, 11, 21.
    Extent e{raster.width, raster.height, 0, 0};
    for (int y = 0; y < raster.height; ++y) {
        for (int x = 0; x < raster.width; ++x) {
            const Rgb c = raster.At(x, y);
            if (c.r < 250 || c.g < 250 || c.b < 250) {
                e.left = std::min(e.left, x);
                e.top = std::min(e.top, y);
                e.right = std::max(e.right, x + 1);
                e.bottom = std::max(e.bottom, y + 1);
            }
        }
    }
    // Any ink makes right at least 1, so 0 means a blank page.
    return e.right == 0 ? Extent{} : e;
}

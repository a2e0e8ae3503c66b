// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Printed PDF files as a user would hold them: the first page rasterised by pdftoppm, the
// page count and the document title read by pdfinfo.

#include <cstdint>
#include <string>
#include <vector>

#include "support/TestPictures.h"

struct PdfRaster {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    Rgb At(int x, int y) const;
    PixelSampler Sampler() const;
};

// The first page of `pdf` at `dpi` dots per inch, or the part of it from (x, y) of size w x h
// (raster pixels); false when it cannot be read.
bool RasterisePdf(const std::string& pdf, int dpi, PdfRaster& raster);
bool RasterisePdfPart(const std::string& pdf, int dpi, int x, int y, int w, int h,
                      PdfRaster& raster);

// A field of pdfinfo's report ("Pages", "Title"); empty when missing.
std::string PdfInfoField(const std::string& pdf, const std::string& field);

// The smallest rectangle holding every pixel that is not paper white, as left, top, right,
// bottom (exclusive); all 0 on a blank page.
struct Extent {
    int left = 0, top = 0, right = 0, bottom = 0;
};
Extent InkExtent(const PdfRaster& raster);

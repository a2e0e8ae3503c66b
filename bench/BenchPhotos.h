// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Photographs for the benchmarks, made at run time in a temporary folder: Debian's wallpapers
// (package mate-backgrounds) when they are installed, else generated pictures of the same size
// with gradients, noise and edges, coded at quality 90. Notes() says which were used.

#include "imaging/ImageBuffer.h"

#include <cstdint>
#include <memory>
#include <string>

// A JPEG file of a 5640 x 3172 photograph.
const std::string& ElephantsJpeg();
// The same photograph coded progressive at quality 100 (about 14.6 MB; a generated one of the
// same size comes near 14 MB).
const std::string& BigProgressiveJpeg();
// A 6000 x 4000 (24 MP) photograph coded baseline 4:2:0 at quality 92.
const std::string& Baseline24MpJpeg();
// A 12288 x 8192 (100 MP) one, coded alike.
const std::string& Baseline100MpJpeg();
// A 3072 x 2048 photograph as a 24-bit BGR buffer.
const CImageBuffer& NaturePhoto();
// Where the photographs came from, one line each.
const std::string& PhotoNotes();
// A scratch folder for files the benchmarks write; removed at exit.
const std::string& ScratchFolder();

// A picture as rows of red, green and blue bytes; the rows are not cleared when made.
struct RgbRows {
    int width = 0, height = 0;
    std::unique_ptr<std::uint8_t[]> rgb;
    RgbRows() = default;
    RgbRows(int w, int h);
    std::uint8_t* Row(int y) const { return rgb.get() + static_cast<std::size_t>(y) * width * 3; }
};

// A bare libjpeg decode at 1 / scaleDenom of the size into freshly made rows; false when the
// file cannot be opened.
bool BareDecode(const std::string& path, unsigned scaleDenom, RgbRows& image);
// A bare libjpeg encode of the rows at the quality, with the library's defaults (progressive:
// its simple progression).
void BareEncode(const RgbRows& image, const std::string& path, int quality,
                bool progressive = false);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small JPEG files made to hurt a reader: any component count, progressive or arithmetic coding,
// and a header that declares a far larger picture than the data hold.

#include <cstdint>
#include <string>

struct JpegRecipe {
    int width = 16;
    int height = 16;
    int components = 3; // 1 grey, 3 colour, 4 CMYK; any other count is coded as it is
    bool progressive = false;
    bool arithmetic = false;
    bool subsampled = true; // 4:2:0 chroma for three components
    // When not 0, the frame header is rewritten to declare this size; the coded data still hold
    // only width x height, so the data end long before the declared picture does.
    int declaredWidth = 0;
    int declaredHeight = 0;
};

// The file's bytes; empty when libjpeg refused the recipe.
std::string MakeJpeg(const JpegRecipe& recipe);

// The recipe's file cut after its first scan's header, followed by zeros up to `size` bytes in
// all (a sparse file): no marker, no end of image, nothing to find but the file's end. With
// `comments`, by comment markers of 64 KB instead (written out): markers, but never a scan.
// Returns the file's path; empty when it could not be written.
std::string WriteZeroPaddedJpeg(const std::string& path, const JpegRecipe& recipe,
                                std::uint64_t size, bool comments = false);

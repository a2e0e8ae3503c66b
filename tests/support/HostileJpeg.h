// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small JPEG files made to hurt a reader: any component count, progressive or arithmetic coding,
// and a header that declares a far larger picture than the data hold.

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

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Helpers of the picture tests: sampling a picture's image and filling buffers.

#include "imaging/Picture.h"
#include "support/TestPictures.h"

#include <string>

// Samples the colour of a picture's own image (24-bit, or 8-bit through its colour table).
PixelSampler ImageSampler(CPicture& picture);

// A w x h 24-bit buffer whose pixel (x, y) has the colour `color(x, y)`.
template <typename ColorOf> void FillBuffer(CImageBuffer& buffer, int w, int h, ColorOf color) {
    buffer.SetFormat(nullptr, PixelBGR24);
    buffer.m_rcImage = CRect(0, 0, w, h);
    buffer.FitAllocRect();
    buffer.Allocate();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Rgb c = color(x, y);
            std::uint8_t* p = buffer.PixelAddress(x, y);
            p[0] = c.b;
            p[1] = c.g;
            p[2] = c.r;
        }
    }
}

// The colour of pixel (x, y) of a 24-bit test pattern: distinct for every position.
inline Rgb PatternColor(int x, int y) {
    return {static_cast<std::uint8_t>(x * 7 + 1), static_cast<std::uint8_t>(y * 11 + 2),
            static_cast<std::uint8_t>((x + y) * 3 + 5)};
}

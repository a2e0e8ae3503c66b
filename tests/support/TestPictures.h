// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Test pictures whose content shows their orientation: each quadrant has its own solid colour,
// and a box in the middle (pictures of 64 x 64 pixels or more) has a colour that tells the
// pictures of a roll apart. Boundaries fall on 8-pixel blocks, so the colours survive JPEG coding
// and scaled decoding.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Rgb& c);

// The quadrant colours of an unturned picture.
inline constexpr Rgb kTopLeftColor{200, 40, 40};      // red
inline constexpr Rgb kTopRightColor{40, 180, 40};     // green
inline constexpr Rgb kBottomLeftColor{40, 40, 200};   // blue
inline constexpr Rgb kBottomRightColor{230, 210, 40}; // yellow

// Marker colour of picture `k` (1, 2, ...; repeats after 12). 0 gives no marker.
Rgb MarkerColor(int k);

// A picture turned by quarter turns: `Right` is a quarter turn clockwise.
enum class Turn { None, Right, Half, Left };

// The colours in the top-left, top-right, bottom-left and bottom-right quadrants of a test
// picture shown with `turn`.
struct Quadrants {
    Rgb topLeft, topRight, bottomLeft, bottomRight;
};
Quadrants QuadrantColors(Turn turn);

// Reads the colour of a pixel of whatever is checked (a decoded buffer, a window's image).
using PixelSampler = std::function<Rgb(int x, int y)>;

bool ColorNear(Rgb a, Rgb b, int tolerance = 48);

// Checks the quadrant colours of a test picture drawn into the rectangle (left, top, width,
// height) of what `sample` reads, sampling the middle of each quadrant.
::testing::AssertionResult QuadrantsMatch(const PixelSampler& sample, int left, int top, int width,
                                          int height, Turn turn = Turn::None, int tolerance = 48);

// The marker number (1 to 12) whose colour the middle of the rectangle shows, or 0.
int MarkerAt(const PixelSampler& sample, int left, int top, int width, int height,
             int tolerance = 48);

// The RGB pixels of a test picture, before coding.
std::vector<std::uint8_t> MakeTestPixels(int width, int height, int marker = 0);

// A test picture coded as a baseline (or progressive) JPEG file (4:4:4) through libjpeg.
std::string EncodeTestJpeg(int width, int height, int marker = 0, int quality = 95,
                           bool progressive = false);

// A JPEG file decoded through libjpeg to RGB.
struct DecodedPicture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    Rgb At(int x, int y) const;
    PixelSampler Sampler() const;
};
bool DecodeJpegFile(const std::string& path, DecodedPicture& picture);
bool DecodeJpegBytes(const std::string& bytes, DecodedPicture& picture);

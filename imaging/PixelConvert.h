// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Conversions of pixel runs between the three pixel formats, and the nearest-colour searches of
// the colour reduction. Tables are 256-entry colour tables (blue, green, red, 0).

#include "platform/GdiTypes.h"

#include <cstdint>

bool ConvertPixels(std::uint8_t* target, int targetFormat, const RGBQUAD* targetTable, int count,
                   const std::uint8_t* source, int sourceFormat, const RGBQUAD* sourceTable);

bool ConvertRows(std::uint8_t* target, int targetStride, int targetFormat,
                 const RGBQUAD* targetTable, int count, int rows, const std::uint8_t* source,
                 int sourceStride, int sourceFormat, const RGBQUAD* sourceTable);

// Exchanges the first and third byte of count 3-byte pixels; in place when source is null or
// equals target.
void SwapRedBlue(std::uint8_t* target, int count, const std::uint8_t* source);

bool ExpandIndexed(std::uint8_t* target, int count, const std::uint8_t* indices,
                   const RGBQUAD* table, bool blueFirst);

// Error diffusion of one run against a colour table, with a fresh colour cache.
void DiffuseRun(const std::uint8_t* source, std::uint8_t* target, int count, const RGBQUAD* table,
                bool sourceBlueFirst);

int NearestInBlock(const LOGPALETTE256& block, int r, int g, int b, int& distance);
int NearestInTable(const RGBQUAD* table, int r, int g, int b, int& distance);

// Key of the 32768-entry colour cache: 5 bits per clamped component, blue highest.
constexpr int ColorCacheKey(int r, int g, int b) {
    auto clamp = [](int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); };
    return ((clamp(b) >> 3) << 10) | ((clamp(g) >> 3) << 5) | (clamp(r) >> 3);
}
constexpr int kColorCacheSize = 32768;

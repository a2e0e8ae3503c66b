// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Codes pixels of 1, 3 or 4 components (grey, RGB, or CMYK stored inverted as Adobe writes it)
// as a JPEG file in memory.

#include <cstdint>
#include <string>
#include <vector>

std::string EncodeJpegBytes(int width, int height, int components,
                            const std::vector<std::uint8_t>& pixels, int quality = 95);

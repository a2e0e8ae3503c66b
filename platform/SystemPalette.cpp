// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed palette that stands for the system palette of an 8-bit display.
#include "platform/SystemPalette.h"

#include <algorithm>

namespace {

constexpr PALETTEENTRY kLowReserved[10] = {
    {0, 0, 0, 0},     {128, 0, 0, 0},   {0, 128, 0, 0},     {128, 128, 0, 0},   {0, 0, 128, 0},
    {128, 0, 128, 0}, {0, 128, 128, 0}, {192, 192, 192, 0}, {192, 220, 192, 0}, {166, 202, 240, 0},
};

constexpr PALETTEENTRY kHighReserved[10] = {
    {255, 251, 240, 0}, {160, 160, 164, 0}, {128, 128, 128, 0}, {255, 0, 0, 0},
    {0, 255, 0, 0},     {255, 255, 0, 0},   {0, 0, 255, 0},     {255, 0, 255, 0},
    {0, 255, 255, 0},   {255, 255, 255, 0},
};

std::array<PALETTEENTRY, 256> MakeSystemPalette() {
    std::array<PALETTEENTRY, 256> entries{};
    std::copy(std::begin(kLowReserved), std::end(kLowReserved), entries.begin());
    // The second ten fill 246 + 0 to 246 + 9, so they end exactly at the last entry, 255.
    std::copy(std::begin(kHighReserved), std::end(kHighReserved), entries.begin() + 246);
    // 216 cube colours at 10..225, then 20 greys that the cube lacks at 226..245.
    int i = 10;
    // Red runs fastest and blue slowest, so colour r, g, b lands at entry 10 + r + 6g + 36b. With
    // r = 5, g = 1, b = 0 that is entry 21, holding 255, 51, 0.
    for (int b = 0; b < 6; ++b) {
        for (int g = 0; g < 6; ++g) {
            for (int r = 0; r < 6; ++r) {
                entries[i++] = {static_cast<BYTE>(r * 51), static_cast<BYTE>(g * 51),
                                static_cast<BYTE>(b * 51), 0};
            }
        }
    }
    // i comes in at 226 from the cube, so k runs from 1 to 20.
    for (int k = 1; i < 246; ++k) {
        // Dividing by 21 keeps both ends out: k = 1 gives 12 and k = 20 gives 242, so neither
        // black nor white is repeated.
        BYTE v = static_cast<BYTE>(k * 255 / 21);
        entries[i++] = {v, v, v, 0};
    }
    return entries;
}

} // namespace

const std::array<PALETTEENTRY, 256>& SystemPaletteEntries() {
    static const std::array<PALETTEENTRY, 256> entries = MakeSystemPalette();
    return entries;
}

int GetSystemPaletteEntries(int start, int count, PALETTEENTRY* entries) {
    if (entries == nullptr || start < 0 || start >= 256 || count <= 0) {
        return 0;
    }
    // With start 250 and count 10 only 6 entries are left, so 6 are copied.
    int n = std::min(count, 256 - start);
    std::copy_n(SystemPaletteEntries().begin() + start, n, entries);
    return n;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The button bitmaps (26 x 26) and the program icon (32 x 32), 16 colours each. Every row is a
// string of hex digits '0' to 'F', one a pixel, indexing kBitmapPalette; 0 is black, the colour
// behind every button, so the pictures need no mask.

#include <cstdint>
#include <span>

struct IndexedImage;

struct CBitmapResource {
    int nId;
    int nWidth;
    int nHeight;
    const char* const* rows;
};

struct CBitmapColor {
    std::uint8_t r;
    std::uint8_t g;
    std::uint8_t b;
};

// The standard 16-colour VGA palette.
inline constexpr CBitmapColor kBitmapPalette[16] = {
    {0x00, 0x00, 0x00}, // 0 black
    {0x00, 0x00, 0xAA}, // 1 blue
    {0x00, 0xAA, 0x00}, // 2 green
    {0x00, 0xAA, 0xAA}, // 3 cyan
    {0xAA, 0x00, 0x00}, // 4 red
    {0xAA, 0x00, 0xAA}, // 5 magenta
    {0xAA, 0x55, 0x00}, // 6 brown
    {0xAA, 0xAA, 0xAA}, // 7 light grey
    {0x55, 0x55, 0x55}, // 8 dark grey
    {0x55, 0x55, 0xFF}, // 9 light blue
    {0x55, 0xFF, 0x55}, // A light green
    {0x55, 0xFF, 0xFF}, // B light cyan
    {0xFF, 0x55, 0x55}, // C light red
    {0xFF, 0x55, 0xFF}, // D light magenta
    {0xFF, 0xFF, 0x55}, // E yellow
    {0xFF, 0xFF, 0xFF}, // F white
};

// The bitmap with this resource id, or nullptr when there is none.
const CBitmapResource* FindBitmapResource(int id);

// Every bitmap and the icon, in id order.
std::span<const CBitmapResource> AllBitmapResources();

// The palette index of pixel (x, y); -1 outside the bitmap or for a character that is no hex digit.
int BitmapPixelIndex(const CBitmapResource& bitmap, int x, int y);

// The bitmap or icon as the platform's paletted image, for the resource look-ups the platform
// layer draws buttons and the window icon from. Built on first use and kept for the run; nullptr
// for an unknown id.
const IndexedImage* BitmapImage(int id);

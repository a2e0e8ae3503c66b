// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The system clipboard: a picture placed as a packed device-independent bitmap.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Puts a packed DIB (bitmap header, colour table, bottom-up rows) on the clipboard, replacing
// what it held: as "image/bmp" (the DIB behind a bitmap file header) and as a picture that other
// programs paste ("image/png" among the formats the desktop offers). False when the DIB cannot be
// read as a bitmap.
bool SetClipboardDib(const std::uint8_t* dib, std::size_t size);

// Empties the clipboard.
void EmptyClipboard();

// The clipboard's bytes in a format ("image/bmp", "image/png", ...); empty when it has none.
std::vector<std::uint8_t> GetClipboardData(const std::string& mimeType);

// For tests: the size of the picture the clipboard offers to programs that paste an image (what
// its PNG is made of); false when it holds none.
bool TestClipboardImageSize(int& width, int& height);
// For tests: a pixel of that picture as 0xRRGGBB.
std::uint32_t TestClipboardImagePixel(int x, int y);

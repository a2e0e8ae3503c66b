// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Drawing device-independent bitmaps on a device context: the stretch blit with its colour
// usages, the stretch mode, and logical palettes selected into the context.

#include "platform/GdiTypes.h"
#include "platform/Palette.h"

#include <vector>

class CBitmap;
class CDC;

enum : int { BLACKONWHITE = 1, WHITEONBLACK = 2, COLORONCOLOR = 3, HALFTONE = 4 };
enum : unsigned { DIB_RGB_COLORS = 0, DIB_PAL_COLORS = 1 };

// Sets how stretched blits sample; returns the previous mode (0 for an unknown mode). Every mode
// samples the nearest pixel (COLORONCOLOR); the mode is kept for the caller to read back.
int SetStretchBltMode(CDC& dc, int mode);
int GetStretchBltMode(CDC& dc);

// Selects a copy of the logical palette into the context (an empty palette selects none).
// `forceBackground` false makes it the foreground palette. Returns the number of entries of the
// palette selected before.
int SelectPalette(CDC& dc, const CPalette& palette, bool forceBackground);
// Makes the selected palette's colours the ones palette-index bitmaps draw with; returns the
// number of entries realised.
unsigned RealizePalette(CDC& dc);

// Copies the source rectangle of a bitmap (header `info`, followed by its colour table, and the
// rows `bits` with rows aligned to 4 bytes) onto the destination rectangle, sampling the nearest
// pixel. A positive header height means the rows are stored bottom-up and the source's y counts
// from the bottom row. A negative destination (or source) width or height mirrors the picture
// on that axis, the rectangle then extending left of x (above y). 24-bit rows are blue, green,
// red; 8-bit pixels index the colour table, which holds RGBQUADs for DIB_RGB_COLORS or 16-bit
// indices into the selected logical palette for DIB_PAL_COLORS. Only SRCCOPY is supported.
// Returns the number of destination rows, 0 on failure.
int StretchDIBits(CDC& dc, int xDest, int yDest, int wDest, int hDest, int xSrc, int ySrc, int wSrc,
                  int hSrc, const void* bits, const BITMAPINFOHEADER* info, unsigned usage,
                  DWORD rop);

// Reads `lines` rows of a bitmap, from row `start`, as a device-independent bitmap into `bits`:
// `info` gives the width and height (the bitmap's own; a positive height counts rows from the
// bottom and stores them bottom-up) and the bit count, 24 or 8; each row is padded to 4 bytes.
// 8-bit rows hold, for DIB_PAL_COLORS, each pixel's index in the logical palette selected into
// `dc` (the nearest colour); for DIB_RGB_COLORS, indices into the system palette, whose colours
// are written as the colour table after the header. Returns the rows read, 0 on failure.
int GetDIBits(CDC& dc, const CBitmap& bitmap, unsigned start, unsigned lines, void* bits,
              BITMAPINFOHEADER* info, unsigned usage);

// The platform version: bit 31 marks the old consumer systems, which need wide blits split in
// strips. Never set on this platform; asked once and then remembered.
DWORD GetVersion();

// Test seams: set or clear the consumer-system bit; record the blits made.
void SetVersionTopBitForTest(bool set);
struct StretchDIBitsCall {
    int xDest, yDest, wDest, hDest, xSrc, ySrc, wSrc, hSrc;
    unsigned usage;
};
void RecordStretchDIBits(bool record);
const std::vector<StretchDIBitsCall>& RecordedStretchDIBits();

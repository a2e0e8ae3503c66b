// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The orientation a camera records in a JPEG file's EXIF block, read with libexif, and the turn
// that stands such a picture upright.

#include <cstddef>
#include <cstdint>

// True when an APP1 marker's payload is an EXIF block (it starts "Exif\0\0"), not XMP or other.
bool IsExifBlock(const std::uint8_t* data, std::size_t size);

// The Orientation tag (1 to 8) of the primary picture, from the payload of an APP1 marker
// ("Exif\0\0", then the TIFF structure, either byte order). 0 when the payload is no EXIF block,
// holds no such tag, or is damaged: a hostile block never gets further than that.
int ReadExifOrientation(const std::uint8_t* data, std::size_t size);

// The turn, in degrees, that shows a picture of this orientation upright, counted as a picture's
// rotation is: counter-clockwise positive, so -90 is a quarter turn clockwise. A mirrored
// orientation (2, 4, 5, 7) gives the turn that brings its top to the top; the picture stays
// mirrored left to right, as no view state can mirror it.
int OrientationTurn(int orientation);

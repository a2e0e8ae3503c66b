// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the EXIF orientation read over an APP1 marker's payload, as a file on a disc may
// hold it.

#include "jpeg/ExifOrientation.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int orientation = ReadExifOrientation(data, size);
    if (orientation < 0 || orientation > 8) {
        std::abort(); // only a tag value or none
    }
    return 0;
}

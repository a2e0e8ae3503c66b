// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// EXIF blocks made by hand, as cameras write them and as damaged files hold them, and JPEG files
// that carry one.

#include <cstdint>
#include <string>
#include <vector>

// One entry of an IFD. A value of up to four bytes sits in the entry itself; `type` 3 is SHORT,
// 4 is LONG.
struct ExifField {
    std::uint16_t tag = 0;
    std::uint16_t type = 3;
    std::uint32_t count = 1;
    std::uint32_t value = 0;
};

inline constexpr std::uint16_t kOrientationTag = 0x0112;

// The payload of an APP1 marker: "Exif\0\0", the TIFF header in the byte order asked for, IFD0
// with `primary` and, when `thumbnail` is not empty, IFD1 with it.
std::string ExifBlock(const std::vector<ExifField>& primary, bool bigEndian = false,
                      const std::vector<ExifField>& thumbnail = {});
// A block whose IFD0 holds only the Orientation tag.
std::string OrientationBlock(int orientation, bool bigEndian = false);

// The JPEG file with an APP1 marker holding `payload` right after its start-of-image marker.
std::string WithApp1(const std::string& jpeg, const std::string& payload);
// A test picture (see TestPictures.h) carrying the Orientation tag; 0 gives no EXIF block.
std::string EncodeTaggedJpeg(int width, int height, int orientation, int marker = 0);

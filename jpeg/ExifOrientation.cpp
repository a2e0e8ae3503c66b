// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the Orientation tag with libexif.

#include "jpeg/ExifOrientation.h"

#include <cstring>
#include <limits>
#include <memory>

#include <libexif/exif-data.h>

namespace {

constexpr char kExifHeader[] = "Exif\0\0";
constexpr std::size_t kExifHeaderSize = sizeof kExifHeader - 1;

struct ExifDataRelease {
    void operator()(ExifData* data) const { exif_data_unref(data); }
};

} // namespace

bool IsExifBlock(const std::uint8_t* data, std::size_t size) {
    return data != nullptr && size > kExifHeaderSize &&
           std::memcmp(data, kExifHeader, kExifHeaderSize) == 0;
}

int ReadExifOrientation(const std::uint8_t* data, std::size_t size) {
    // Only an EXIF block is handed to the library: given anything else it would search the bytes
    // for JPEG markers of its own accord.
    if (!IsExifBlock(data, size) || size > std::numeric_limits<unsigned>::max()) {
        return 0;
    }
    std::unique_ptr<ExifData, ExifDataRelease> exif(exif_data_new());
    if (exif == nullptr) {
        return 0;
    }
    // Read what the file says: libexif's repair mode would add the entries the EXIF standard
    // calls mandatory, with values nobody recorded.
    exif_data_unset_option(exif.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_load_data(exif.get(), data, static_cast<unsigned>(size));
    const ExifEntry* entry = exif_content_get_entry(exif->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
    if (entry == nullptr || entry->format != EXIF_FORMAT_SHORT || entry->components < 1 ||
        entry->data == nullptr || entry->size < 2) {
        return 0;
    }
    const int orientation = exif_get_short(entry->data, exif_data_get_byte_order(exif.get()));
    return orientation >= 1 && orientation <= 8 ? orientation : 0;
}

int OrientationTurn(int orientation) {
    // Where the stored picture has its top.
    switch (orientation) {
    case 3: // at the bottom
    case 4: // at the bottom, mirrored
        return 180;
    case 5: // at the left, mirrored
    case 6: // at the left: a quarter turn clockwise
        return -90;
    case 7: // at the right, mirrored
    case 8: // at the right: a quarter turn counter-clockwise
        return 90;
    default:
        return 0;
    }
}

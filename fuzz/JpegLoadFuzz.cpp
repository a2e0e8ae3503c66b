// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the picture load path over a file, as thumbnail (24-bit) and as enlarged picture
// (reduced to an optimized 8-bit palette and turned).

#include "FuzzInput.h"
#include "imaging/Picture.h"
#include "jpeg/DecodeBudgetSeam.h"
#include "jpeg/JpegFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A smaller budget than the program's keeps each input fast; the checks are the same.
    static const bool once = [] {
        CDecodeBudgetSeam::SetDecodeBudgetForTest(std::uint64_t{8} << 20);
        return true;
    }();
    (void)once;
    const std::string path = WriteFuzzFile(data, size, ".jpg");

    CPicture thumbnail;
    thumbnail.m_strFile = path;
    if (thumbnail.Load(false, true, nullptr) &&
        (!thumbnail.m_image.HasPixels() || thumbnail.m_image.Width() <= 0)) {
        std::abort(); // a load that reports success holds pixels
    }

    CPicture enlarged;
    enlarged.m_strFile = path;
    enlarged.m_nRotation = size % 2 == 0 ? 90 : 0;
    if (enlarged.Load(true, false, nullptr) && !enlarged.m_image.HasPixels()) {
        std::abort();
    }
    return 0;
}

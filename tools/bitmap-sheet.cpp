// SPDX-License-Identifier: GPL-3.0-or-later
// Draws every button bitmap and the icon on one black sheet, each pixel as a 4 x 4 block, so
// that they can be judged side by side as they appear on the button bar.
// Usage: bitmap-sheet sheet.ppm   (binary PPM; `convert sheet.ppm sheet.png` makes a PNG)
#include <cstdio>
#include <memory>
#include <vector>

#include "resources/Bitmaps.h"

namespace {

constexpr int kScale = 4;
constexpr int kCell = 40 * kScale; // room around the largest bitmap
constexpr int kColumns = 6;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bitmap-sheet sheet.ppm\n");
        return 2;
    }
    const auto all = AllBitmapResources();
    const int rows = static_cast<int>((all.size() + kColumns - 1) / kColumns);
    const int width = kColumns * kCell;
    const int height = rows * kCell;
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3, 0);
    for (size_t i = 0; i < all.size(); ++i) {
        const CBitmapResource& bitmap = all[i];
        const int left = static_cast<int>(i % kColumns) * kCell + 4 * kScale;
        const int top = static_cast<int>(i / kColumns) * kCell + 4 * kScale;
        for (int y = 0; y < bitmap.nHeight * kScale; ++y) {
            for (int x = 0; x < bitmap.nWidth * kScale; ++x) {
                const int index = BitmapPixelIndex(bitmap, x / kScale, y / kScale);
                const CBitmapColor c = kBitmapPalette[index < 0 ? 0 : index];
                unsigned char* p = &rgb[(static_cast<size_t>(top + y) * width + left + x) * 3];
                p[0] = c.r;
                p[1] = c.g;
                p[2] = c.b;
            }
        }
    }
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(argv[1], "wb"));
    if (!file) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(file.get(), "P6\n%d %d\n255\n", width, height);
    if (std::fwrite(rgb.data(), 1, rgb.size(), file.get()) != rgb.size()) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Palette blocks of 256 entries: a zeroed one, and one filled from the system palette.
#include "imaging/PaletteBlock.h"

#include <algorithm>

std::unique_ptr<LOGPALETTE256> NewPaletteBlock() {
    auto block = std::make_unique<LOGPALETTE256>();
    block->palVersion = kPaletteVersion;
    block->palNumEntries = 256;
    return block;
}

std::unique_ptr<LOGPALETTE256> CreateSystemPaletteBlock(const PALETTEENTRY* systemEntries) {
    if (systemEntries == nullptr) {
        return nullptr;
    }
    auto block = NewPaletteBlock();
    std::copy_n(systemEntries, 256, block->palPalEntry);
    return block;
}

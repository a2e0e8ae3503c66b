// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Palette blocks: the 256-entry logical palette records a picture keeps.

#include "platform/GdiTypes.h"

#include <memory>

constexpr WORD kPaletteVersion = 0x300;

// A new palette block of 256 entries filled from the system palette entries a device context
// reports (256 of them, from entry 0); null when no entries are given.
std::unique_ptr<LOGPALETTE256> CreateSystemPaletteBlock(const PALETTEENTRY* systemEntries);

// A zeroed block with version 0x300 and 256 entries.
std::unique_ptr<LOGPALETTE256> NewPaletteBlock();

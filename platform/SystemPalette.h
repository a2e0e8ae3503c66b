// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The fixed 256-colour palette that stands for the system palette of an 8-bit display: the 20
// reserved colours at entries 0-9 and 246-255, a 6x6x6 colour cube and greys between them.

#include "platform/GdiTypes.h"

#include <array>

const std::array<PALETTEENTRY, 256>& SystemPaletteEntries();

// Copies count entries from start (clipped to the 256 entries); returns the number copied.
int GetSystemPaletteEntries(int start, int count, PALETTEENTRY* entries);

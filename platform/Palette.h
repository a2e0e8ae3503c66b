// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A logical palette: the colours a device context realises when the palette is selected into it.
// A value type; an empty palette stands for "no palette".

#include "platform/GdiTypes.h"

#include <vector>

class CPalette {
public:
    CPalette() = default;

    // Takes the entries of a logical palette record; false when the record holds none.
    bool CreatePalette(const LOGPALETTE256& block) {
        int n = std::min<int>(block.palNumEntries, 256);
        m_entries.assign(block.palPalEntry, block.palPalEntry + n);
        return n > 0;
    }
    void DeleteObject() { m_entries.clear(); }
    bool IsNull() const { return m_entries.empty(); }
    int GetEntryCount() const { return static_cast<int>(m_entries.size()); }
    const std::vector<PALETTEENTRY>& Entries() const { return m_entries; }
    bool operator==(const CPalette&) const = default;

private:
    std::vector<PALETTEENTRY> m_entries;
};

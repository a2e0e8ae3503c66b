#pragma once

#include "imaging/PixelConvert.h"

#include <cstdint>

// One row of the error diffusion shared by the run and the whole-buffer reductions. Each pixel
// hands about three quarters of its error, component by component, to the next pixel of the row.
// Quarter is the type the quarter shares are held in (the whole-buffer reduction keeps them as
// signed bytes). The cache maps a clamped colour's key to the index found for the first colour
// with that key; search(r, g, b) finds the nearest entry for unclamped components.

struct PaletteRgb {
    int r, g, b;
};

template <typename Quarter, typename Search>
void DiffuseRow(const std::uint8_t* source, std::uint8_t* target, int count, bool sourceBlueFirst,
                std::int16_t* cache, const PaletteRgb* palette, Search&& search) {
    const int ri = sourceBlueFirst ? 2 : 0;
    const int bi = sourceBlueFirst ? 0 : 2;
    int carryR = 0, carryG = 0, carryB = 0;
    Quarter quarterR = 0, quarterG = 0, quarterB = 0;
    for (int i = 0; i < count; ++i, source += 3) {
        int vr = source[ri] + carryR + quarterR;
        int vg = source[1] + carryG + quarterG;
        int vb = source[bi] + carryB + quarterB;
        int key = ColorCacheKey(vr, vg, vb);
        int index = cache[key];
        if (index < 0) {
            index = search(vr, vg, vb);
            cache[key] = static_cast<std::int16_t>(index);
        }
        target[i] = static_cast<std::uint8_t>(index);
        const PaletteRgb& p = palette[index];
        int er = vr - p.r, eg = vg - p.g, eb = vb - p.b;
        quarterR = static_cast<Quarter>(er >> 2);
        quarterG = static_cast<Quarter>(eg >> 2);
        quarterB = static_cast<Quarter>(eb >> 2);
        carryR = (er + 1) >> 1;
        carryG = (eg + 1) >> 1;
        carryB = (eb + 1) >> 1;
    }
}

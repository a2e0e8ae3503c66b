#pragma once

#include "imaging/PixelConvert.h"

#include <cstdint>
#include <cstring>

// The error diffusion shared by the run and the whole-buffer reductions. Each pixel hands about
// three quarters of its error, component by component, to the next pixel of its row; nothing
// passes between rows. The colour cache maps a clamped colour's key to the index found for the
// first colour with that key; search(r, g, b) finds the nearest entry for unclamped components.
// Quarter is the type the quarter shares are held in (the whole-buffer reduction keeps them as
// signed bytes).

// The colour cache: a palette index per key, and a bit per key that tells an empty entry from one
// holding index 255. Bytes keep the table small enough for the fastest cache of the processor.
struct SColorCache {
    std::uint8_t index[kColorCacheSize];
    std::uint8_t filled[kColorCacheSize / 8];
    SColorCache() {
        std::memset(index, 255, sizeof index);
        std::memset(filled, 0, sizeof filled);
    }
    bool Filled(int key) const { return (filled[key >> 3] >> (key & 7)) & 1; }
    void Fill(int key, int i) {
        index[key] = static_cast<std::uint8_t>(i);
        filled[key >> 3] = static_cast<std::uint8_t>(filled[key >> 3] | (1 << (key & 7)));
    }
};

struct PaletteRgb {
    int r, g, b;
};

// The nearest-colour search of the reductions over a palette laid out for it: all squared
// distances at once, then the lowest index among the nearest. That is the entry the sequential
// search with its green-difference shortcut finds, since the shortcut only skips entries that
// cannot be strictly nearer.
class CPaletteSearch {
public:
    CPaletteSearch(const PaletteRgb* palette, int count) : m_nCount(count) {
        for (int i = 0; i < 256; ++i) {
            const bool used = i < count;
            m_red[i] = used ? palette[i].r : 0;
            m_green[i] = used ? palette[i].g : 0;
            m_blue[i] = used ? palette[i].b : 0;
        }
    }
    int operator()(int r, int g, int b) const {
        std::int32_t distance[256];
        for (int i = 0; i < 256; ++i) {
            const std::int32_t dr = r - m_red[i], dg = g - m_green[i], db = b - m_blue[i];
            distance[i] = dr * dr + dg * dg + db * db;
        }
        std::int32_t best = distance[0];
        for (int i = 1; i < m_nCount; ++i) {
            best = distance[i] < best ? distance[i] : best;
        }
        int index = 0;
        while (distance[index] != best) {
            ++index;
        }
        return index;
    }

private:
    int m_nCount;
    std::int32_t m_red[256], m_green[256], m_blue[256];
};

// Quarter: the type the quarter shares are held in; BlueFirst: the source's byte order.
template <typename Quarter, bool BlueFirst> struct DiffusionRow {
    const std::uint8_t* source;
    std::uint8_t* target;
    // What the previous pixel hands on per component: its carry plus its quarter share.
    int nextR = 0, nextG = 0, nextB = 0;

    template <typename Search>
    bool Step(int i, SColorCache& cache, const PaletteRgb* palette, Search& search, bool mayFill) {
        const std::uint8_t* p = source + 3 * i;
        const int vr = p[BlueFirst ? 2 : 0] + nextR;
        const int vg = p[1] + nextG;
        const int vb = p[BlueFirst ? 0 : 2] + nextB;
        const int key = ColorCacheKey(vr, vg, vb);
        int index = cache.index[key];
        if (index == 255 && !cache.Filled(key)) {
            if (!mayFill) {
                return false;
            }
            index = search(vr, vg, vb);
            cache.Fill(key, index);
        }
        target[i] = static_cast<std::uint8_t>(index);
        const PaletteRgb& e = palette[index];
        const int er = vr - e.r, eg = vg - e.g, eb = vb - e.b;
        nextR = ((er + 1) >> 1) + static_cast<Quarter>(er >> 2);
        nextG = ((eg + 1) >> 1) + static_cast<Quarter>(eg >> 2);
        nextB = ((eb + 1) >> 1) + static_cast<Quarter>(eb >> 2);
        return true;
    }
};

template <typename Quarter, bool BlueFirst, typename Search>
void DiffuseRowIn(const std::uint8_t* source, std::uint8_t* target, int count, SColorCache& cache,
                  const PaletteRgb* palette, Search& search) {
    DiffusionRow<Quarter, BlueFirst> row{source, target};
    for (int i = 0; i < count; ++i) {
        row.Step(i, cache, palette, search, true);
    }
}

template <typename Quarter, typename Search>
void DiffuseRow(const std::uint8_t* source, std::uint8_t* target, int count, bool sourceBlueFirst,
                SColorCache& cache, const PaletteRgb* palette, Search&& search) {
    sourceBlueFirst ? DiffuseRowIn<Quarter, true>(source, target, count, cache, palette, search)
                    : DiffuseRowIn<Quarter, false>(source, target, count, cache, palette, search);
}

template <typename Quarter, bool BlueFirst, typename Search>
void DiffuseRowPairIn(const std::uint8_t* source0, std::uint8_t* target0,
                      const std::uint8_t* source1, std::uint8_t* target1, int count,
                      SColorCache& cache, const PaletteRgb* palette, Search& search) {
    DiffusionRow<Quarter, BlueFirst> first{source0, target0};
    DiffusionRow<Quarter, BlueFirst> second{source1, target1};
    int i = 0;
    for (; i < count; ++i) {
        first.Step(i, cache, palette, search, true);
        if (!second.Step(i, cache, palette, search, false)) {
            break;
        }
    }
    for (int j = i + 1; j < count; ++j) {
        first.Step(j, cache, palette, search, true);
    }
    for (; i < count; ++i) {
        second.Step(i, cache, palette, search, true);
    }
}

template <typename Quarter, typename Search>
void DiffuseRowPair(const std::uint8_t* source0, std::uint8_t* target0, const std::uint8_t* source1,
                    std::uint8_t* target1, int count, bool sourceBlueFirst, SColorCache& cache,
                    const PaletteRgb* palette, Search&& search) {
    sourceBlueFirst ? DiffuseRowPairIn<Quarter, true>(source0, target0, source1, target1, count,
                                                      cache, palette, search)
                    : DiffuseRowPairIn<Quarter, false>(source0, target0, source1, target1, count,
                                                       cache, palette, search);
}

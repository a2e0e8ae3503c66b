// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The error diffusion shared by the run and the whole-buffer reductions. Each pixel hands about
// three quarters of its error, component by component, to the next pixel of its row; nothing
// passes between rows. The colour cache maps a clamped colour's key to the index found for the
// first colour with that key; search(r, g, b) finds the nearest entry for unclamped components.
// Quarter is the type the quarter shares are held in (the whole-buffer reduction keeps them as
// signed bytes).

#include "imaging/PixelConvert.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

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
// cannot be strictly nearer. Distances are worked out in single precision, which holds them
// exactly: the components searched for stay within -770..1022 (see kDiffusionBias below), so a
// distance stays below 3 * 1025 * 1025, far under 2^24. Entries past the count lie so far away
// that they never come nearest, which lets every loop run over all 256 entries.
class CPaletteSearch {
public:
    CPaletteSearch(const PaletteRgb* palette, int count) {
        for (int i = 0; i < 256; ++i) {
            const bool used = i < count;
            m_red[i] = used ? static_cast<float>(palette[i].r) : kFarAway;
            m_green[i] = used ? static_cast<float>(palette[i].g) : kFarAway;
            m_blue[i] = used ? static_cast<float>(palette[i].b) : kFarAway;
        }
    }
    int operator()(int r, int g, int b) const {
        const float fr = static_cast<float>(r), fg = static_cast<float>(g),
                    fb = static_cast<float>(b);
        alignas(16) std::int32_t distance[256];
        for (int i = 0; i < 256; ++i) {
            const float dr = fr - m_red[i], dg = fg - m_green[i], db = fb - m_blue[i];
            distance[i] = static_cast<std::int32_t>(dr * dr + dg * dg + db * db);
        }
        // Eight running minima side by side, so that the comparisons need not wait on each other.
        std::int32_t least[8];
        for (int j = 0; j < 8; ++j) {
            least[j] = distance[j];
        }
        for (int i = 8; i < 256; i += 8) {
            for (int j = 0; j < 8; ++j) {
                least[j] = distance[i + j] < least[j] ? distance[i + j] : least[j];
            }
        }
        std::int32_t best = least[0];
        for (int j = 1; j < 8; ++j) {
            best = least[j] < best ? least[j] : best;
        }
        int index = 0;
        while (distance[index] != best) {
            ++index;
        }
        return index;
    }

private:
    static constexpr float kFarAway = 10000.0f;
    alignas(16) float m_red[256];
    alignas(16) float m_green[256];
    alignas(16) float m_blue[256];
};

// Lookup tables for the hot loop, indexed by a component value or error plus kDiffusionBias.
// With source bytes and palette components in 0..255 a value v stays within -770..1022 and an
// error e = v - component within -1025..1022, whichever way the quarter shares are held: a value
// within those bounds hands on at most 511 + 255 and at least -512 - 257, so the next value stays
// within them too. The tables cover -2048..2047.
inline constexpr int kDiffusionBias = 2048;

// Clamped 5-bit component moved to its place in the cache key.
template <int Shift>
inline constexpr auto kKeyPart = [] {
    std::array<std::uint16_t, std::size_t{2} * kDiffusionBias> part{};
    for (int v = -kDiffusionBias; v < kDiffusionBias; ++v) {
        const int clamped = v < 0 ? 0 : (v > 255 ? 255 : v);
        part[v + kDiffusionBias] = static_cast<std::uint16_t>((clamped >> 3) << Shift);
    }
    return part;
}();

// What an error hands on to the next pixel: its carry plus its quarter share.
template <typename Quarter>
inline constexpr auto kHandOn = [] {
    std::array<std::int16_t, std::size_t{2} * kDiffusionBias> next{};
    for (int e = -kDiffusionBias; e < kDiffusionBias; ++e) {
        next[e + kDiffusionBias] =
            static_cast<std::int16_t>(((e + 1) >> 1) + static_cast<Quarter>(e >> 2));
    }
    return next;
}();

// The palette as the hot loop reads it: four bytes per entry, so that an index scales by a plain
// shift and a component loads straight into a full-width register.
struct SDiffusionPalette {
    std::uint8_t entry[256][4];
    explicit SDiffusionPalette(const PaletteRgb* palette) {
        for (int i = 0; i < 256; ++i) {
            entry[i][0] = static_cast<std::uint8_t>(palette[i].r);
            entry[i][1] = static_cast<std::uint8_t>(palette[i].g);
            entry[i][2] = static_cast<std::uint8_t>(palette[i].b);
            entry[i][3] = 0;
        }
    }
};

// Quarter: the type the quarter shares are held in; BlueFirst: the source's byte order.
// Positions and values are pointer-sized so that they index the tables without widening.
template <typename Quarter, bool BlueFirst> struct DiffusionRow {
    const std::uint8_t* source;
    std::uint8_t* target;
    // What the previous pixel hands on per component: its carry plus its quarter share.
    std::ptrdiff_t nextR = 0, nextG = 0, nextB = 0;

    // The rare search, kept out of the loop so that the row state keeps its registers.
    template <typename Search>
    [[gnu::noinline]] static int FindAndFill(SColorCache& cache, int key, Search& search, int r,
                                             int g, int b) {
        const int index = search(r, g, b);
        cache.Fill(key, index);
        return index;
    }

    template <typename Search>
    bool Step(std::ptrdiff_t i, SColorCache& cache, const SDiffusionPalette& palette,
              Search& search, bool mayFill) {
        static constexpr const std::uint16_t* keyR = kKeyPart<0>.data() + kDiffusionBias;
        static constexpr const std::uint16_t* keyG = kKeyPart<5>.data() + kDiffusionBias;
        static constexpr const std::uint16_t* keyB = kKeyPart<10>.data() + kDiffusionBias;
        static constexpr const std::int16_t* handOn = kHandOn<Quarter>.data() + kDiffusionBias;
        const std::uint8_t* p = source + 3 * i;
        const std::ptrdiff_t vr = p[BlueFirst ? 2 : 0] + nextR;
        const std::ptrdiff_t vg = p[1] + nextG;
        const std::ptrdiff_t vb = p[BlueFirst ? 0 : 2] + nextB;
        const int key = keyR[vr] | keyG[vg] | keyB[vb];
        std::size_t index = cache.index[key];
        if (index == 255 && !cache.Filled(key)) {
            if (!mayFill) {
                return false;
            }
            index =
                static_cast<std::size_t>(FindAndFill(cache, key, search, static_cast<int>(vr),
                                                     static_cast<int>(vg), static_cast<int>(vb)));
        }
        target[i] = static_cast<std::uint8_t>(index);
        const std::uint8_t* e = palette.entry[index];
        nextR = handOn[vr - e[0]];
        nextG = handOn[vg - e[1]];
        nextB = handOn[vb - e[2]];
        return true;
    }
};

template <typename Quarter, bool BlueFirst, typename Search>
void DiffuseRowIn(const std::uint8_t* source, std::uint8_t* target, int count, SColorCache& cache,
                  const SDiffusionPalette& palette, Search& search) {
    DiffusionRow<Quarter, BlueFirst> row{source, target};
    for (std::ptrdiff_t i = 0; i < count; ++i) {
        row.Step(i, cache, palette, search, true);
    }
}

template <typename Quarter, typename Search>
void DiffuseRow(const std::uint8_t* source, std::uint8_t* target, int count, bool sourceBlueFirst,
                SColorCache& cache, const PaletteRgb* palette, Search&& search) {
    const SDiffusionPalette bytes(palette);
    sourceBlueFirst ? DiffuseRowIn<Quarter, true>(source, target, count, cache, bytes, search)
                    : DiffuseRowIn<Quarter, false>(source, target, count, cache, bytes, search);
}

// Diffusion of several rows side by side, so that the processor works on independent error
// chains at once. Each lane is one row; the lowest unfinished row leads. Only the leader searches
// and fills the cache, so every entry is filled by the very pixel that would fill it when the
// rows run one after the other. Another lane reads only filled entries; on an empty one it stops
// until the cache gains an entry or its row leads. Each lane is its own variable, so that the
// lanes stay in registers.
template <typename Quarter, bool BlueFirst, typename Search, std::size_t... Lane>
void DiffuseLanes(const std::uint8_t* source, std::ptrdiff_t sourceStride, std::uint8_t* target,
                  std::ptrdiff_t targetStride, std::ptrdiff_t width, int height, SColorCache& cache,
                  const SDiffusionPalette& palette, Search& search, std::index_sequence<Lane...>) {
    struct SLane {
        DiffusionRow<Quarter, BlueFirst> row;
        std::ptrdiff_t x;
        std::ptrdiff_t stop; // the row's width, or where it found an empty entry
    };
    // Lane 0 holds the leading row, lane j the row j below it; rows past the end are done already.
    auto start = [&](int y) {
        return y < height ? SLane{{source + y * sourceStride, target + y * targetStride}, 0, width}
                          : SLane{{source, target}, width, width};
    };
    std::array<SLane, sizeof...(Lane)> lanes{start(static_cast<int>(Lane))...};
    auto follow = [&](SLane& lane) {
        if (lane.x < lane.stop) {
            if (lane.row.Step(lane.x, cache, palette, search, false)) {
                ++lane.x;
            } else {
                lane.stop = lane.x;
            }
        }
    };
    for (int leader = 0; leader < height; ++leader) {
        SLane& first = std::get<0>(lanes);
        for (; first.x < width; ++first.x) {
            if (!first.row.Step(first.x, cache, palette, search, false)) {
                first.row.Step(first.x, cache, palette, search, true);
                ((std::get<Lane>(lanes).stop = width), ...);
            }
            ((Lane > 0 ? follow(std::get<Lane>(lanes)) : void()), ...);
        }
        lanes = {(Lane + 1 < sizeof...(Lane)
                      ? std::get<(Lane + 1) % sizeof...(Lane)>(lanes)
                      : start(leader + static_cast<int>(sizeof...(Lane))))...};
        std::get<0>(lanes).stop = width;
    }
}

template <typename Quarter, int Lanes, typename Search>
void DiffuseRows(const std::uint8_t* source, std::ptrdiff_t sourceStride, std::uint8_t* target,
                 std::ptrdiff_t targetStride, int width, int height, bool sourceBlueFirst,
                 SColorCache& cache, const PaletteRgb* palette, Search&& search) {
    const SDiffusionPalette bytes(palette);
    sourceBlueFirst
        ? DiffuseLanes<Quarter, true>(source, sourceStride, target, targetStride, width, height,
                                      cache, bytes, search, std::make_index_sequence<Lanes>())
        : DiffuseLanes<Quarter, false>(source, sourceStride, target, targetStride, width, height,
                                       cache, bytes, search, std::make_index_sequence<Lanes>());
}

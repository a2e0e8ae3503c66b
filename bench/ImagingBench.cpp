// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmarks of the quarter turn and the reduction to 256 colours, each beside its floor.
#include "BenchPaths.h"
#include "BenchPhotos.h"

#include "imaging/Picture.h"

#include <cstring>
#include <memory>

namespace {

// The seed is fixed, so each run works on the same bytes. The arithmetic wraps at 32 bits, and
// with both constants odd the lowest bit of the seed merely flips at each step; the top byte is
// taken because the high bits vary far less regularly.
CImageBuffer Noise(int width, int height) {
    CImageBuffer buffer(CRect(0, 0, width, height));
    buffer.SetFormat(nullptr, PixelBGR24);
    buffer.Allocate();
    std::uint32_t seed = 12345;
    for (int i = 0; i < buffer.m_nBlockSize; ++i) {
        seed = seed * 1664525u + 1013904223u;
        buffer.m_pBlock[i] = static_cast<std::uint8_t>(seed >> 24);
    }
    return buffer;
}

// Built on the first call and then shared by Rotate90 and its floor. Both call it ahead of their
// loops, so filling the 24 million pixels is never timed, and neither may change the picture.
const CImageBuffer& RotateSource() {
    static const CImageBuffer source = Noise(6000, 4000);
    return source;
}

} // namespace

// As the turn command does it: into a fresh block each time, released when done with.
void Rotate90(benchmark::State& state) {
    const CImageBuffer& source = RotateSource();
    for (auto _ : state) {
        CImageBuffer turned;
        turned.Rotate(source, 90);
        benchmark::DoNotOptimize(turned.m_pBlock);
    }
}

void Rotate90Floor(benchmark::State& state) {
    const CImageBuffer& source = RotateSource();
    const std::size_t bytes = static_cast<std::size_t>(source.m_nBlockSize);
    // Allocated once and zeroed by make_unique, so its memory has been touched before timing
    // starts. Rotate90, by contrast, pays for a fresh block in each pass.
    auto copy = std::make_unique<std::uint8_t[]>(bytes);
    for (auto _ : state) {
        std::memcpy(copy.get(), source.m_pBlock, bytes);
        benchmark::DoNotOptimize(copy.get());
        // Makes the compiler take the copied bytes as seen by someone, so that it cannot drop the
        // memcpy.
        benchmark::ClobberMemory();
    }
}

void Reduce8Bit(benchmark::State& state) {
    const CImageBuffer& photo = NaturePhoto();
    CPicture picture;
    // The palette is chosen once, ahead of the loop, and the target block is reused: the timing
    // covers the mapping of pixels alone.
    const LOGPALETTE256* block = picture.BuildOptimizedPalette(photo, 256);
    CImageBuffer target(photo.m_rcImage);
    target.SetFormat(&picture, PixelIndexed8);
    target.Allocate();
    for (auto _ : state) {
        picture.ReduceToPalette(photo, target, block);
        benchmark::DoNotOptimize(target.m_pBlock);
    }
}

// One pass that reads every source byte and writes one byte per pixel.
void Reduce8BitFloor(benchmark::State& state) {
    const CImageBuffer& photo = NaturePhoto();
    CImageBuffer target(photo.m_rcImage);
    target.SetFormat(nullptr, PixelIndexed8);
    target.Allocate();
    const int width = photo.Width();
    for (auto _ : state) {
        for (int y = 0; y < photo.Height(); ++y) {
            const std::uint8_t* s = photo.PixelAddress(0, y);
            std::uint8_t* t = target.PixelAddress(0, y);
            for (int x = 0; x < width; ++x, s += 3) {
                // The sum is at most 765, and 765 >> 2 is 191, so it always fits a byte; 200, 100
                // and 50 give 350 >> 2 = 87. The value matters only in that it depends on all
                // three source bytes, so none of the reads can be left out.
                t[x] = static_cast<std::uint8_t>((s[0] + s[1] + s[2]) >> 2);
            }
        }
        benchmark::DoNotOptimize(target.m_pBlock);
        benchmark::ClobberMemory();
    }
}

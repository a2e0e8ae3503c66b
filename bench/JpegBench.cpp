// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmarks of JPEG decoding and encoding as the viewer does them, each beside plain libjpeg.
#include "BenchPaths.h"
#include "BenchPhotos.h"

#include "imaging/PixelConvert.h"
#include "jpeg/JpegFile.h"

#include <jpeglib.h>

namespace {

// The picture load's decode: sizes listed, one chosen, decoded into a BGR buffer.
void LoadStyleDecode(benchmark::State& state, bool fullSize) {
    // Fetched ahead of the loop, so that making the photograph is not timed.
    const std::string& path = ElephantsJpeg();
    for (auto _ : state) {
        CJpegFile codec;
        if (!codec.Open(path, CJpegFile::modeRead)) {
            // SkipWithError only marks the run as failed; the return is what keeps the rest of the
            // pass from using a codec that did not open.
            state.SkipWithError("open failed");
            return;
        }
        codec.BuildSizeList();
        // The order matters: DecodeEighth takes entry 0 and is set beside a bare decode at 1/8, so
        // it counts on the smallest size standing first.
        codec.m_sizes.SortByWidth();
        SIZE size = fullSize ? codec.m_sizes.Largest() : codec.m_sizes[0];
        codec.SetOutput(size, PixelRGB24);
        // Made inside the timed loop on purpose, since the bare decode also makes its rows afresh
        // in each pass.
        CImageBuffer buffer(CRect(0, 0, size.cx, size.cy));
        buffer.SetFormat(nullptr, PixelBGR24);
        buffer.Allocate();
        if (!codec.Read(buffer)) {
            state.SkipWithError("decode failed");
            return;
        }
        codec.Close();
        benchmark::DoNotOptimize(buffer.m_pBlock);
    }
}

// A bare libjpeg decode of the same file into freshly made RGB rows.
void BareDecodeLoop(benchmark::State& state, unsigned scaleDenom) {
    const std::string& path = ElephantsJpeg();
    for (auto _ : state) {
        RgbRows rows;
        BareDecode(path, scaleDenom, rows);
        benchmark::DoNotOptimize(rows.rgb.get());
    }
}

} // namespace

void DecodeEighth(benchmark::State& state) {
    LoadStyleDecode(state, false);
}
void DecodeEighthFloor(benchmark::State& state) {
    // libjpeg rounds a scaled size up, so 5640 x 3172 comes out as 705 x 397.
    BareDecodeLoop(state, 8);
}
void DecodeFull(benchmark::State& state) {
    LoadStyleDecode(state, true);
}
void DecodeFullFloor(benchmark::State& state) {
    BareDecodeLoop(state, 1);
}

void EncodeQ95(benchmark::State& state) {
    const CImageBuffer& photo = NaturePhoto();
    // One path serves all passes, so the scratch folder does not fill up with copies.
    const std::string path = ScratchFolder() + "/saved.jpg";
    for (auto _ : state) {
        if (!photo.SaveJpeg(path, 95)) {
            state.SkipWithError("save failed");
            return;
        }
    }
}

void EncodeQ95Floor(benchmark::State& state) {
    const CImageBuffer& photo = NaturePhoto();
    RgbRows rows(photo.Width(), photo.Height());
    for (int y = 0; y < rows.height; ++y) {
        // The photograph is BGR and BareEncode takes RGB. The swap is done here, untimed, and must
        // fill every row, as RgbRows starts out uncleared. Going row by row keeps any padding in
        // the photograph's rows out of the packed ones, which are 3072 * 3 = 9216 bytes each.
        SwapRedBlue(rows.Row(y), rows.width, photo.PixelAddress(0, y));
    }
    const std::string path = ScratchFolder() + "/bare.jpg";
    for (auto _ : state) {
        BareEncode(rows, path, 95);
    }
}

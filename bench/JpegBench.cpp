#include "BenchPaths.h"
#include "BenchPhotos.h"

#include "jpeg/JpegFile.h"

#include <cstdio>
#include <memory>
#include <vector>

#include <jpeglib.h>

namespace {

// The picture load's decode: sizes listed, one chosen, decoded into a BGR buffer.
void LoadStyleDecode(benchmark::State& state, bool fullSize) {
    const std::string& path = ElephantsJpeg();
    for (auto _ : state) {
        CJpegFile codec;
        if (!codec.Open(path, CJpegFile::modeRead)) {
            state.SkipWithError("open failed");
            return;
        }
        codec.BuildSizeList();
        codec.m_sizes.SortByWidth();
        SIZE size = fullSize ? codec.m_sizes.Largest() : codec.m_sizes[0];
        codec.SetOutput(size, PixelRGB24);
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

// A bare libjpeg decode of the same file into freshly allocated RGB rows.
void BareDecode(benchmark::State& state, unsigned scaleDenom) {
    const std::string& path = ElephantsJpeg();
    for (auto _ : state) {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        jpeg_decompress_struct info{};
        jpeg_error_mgr error{};
        info.err = jpeg_std_error(&error);
        jpeg_create_decompress(&info);
        jpeg_stdio_src(&info, file);
        jpeg_read_header(&info, TRUE);
        info.scale_denom = scaleDenom;
        info.out_color_space = JCS_RGB;
        jpeg_start_decompress(&info);
        const std::size_t rowBytes = static_cast<std::size_t>(info.output_width) * 3;
        auto rows = std::make_unique_for_overwrite<std::uint8_t[]>(rowBytes * info.output_height);
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = rows.get() + rowBytes * info.output_scanline;
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        std::fclose(file);
        benchmark::DoNotOptimize(rows.get());
    }
}

} // namespace

void DecodeEighth(benchmark::State& state) {
    LoadStyleDecode(state, false);
}
void DecodeEighthFloor(benchmark::State& state) {
    BareDecode(state, 8);
}
void DecodeFull(benchmark::State& state) {
    LoadStyleDecode(state, true);
}
void DecodeFullFloor(benchmark::State& state) {
    BareDecode(state, 1);
}

void EncodeQ95(benchmark::State& state) {
    const CImageBuffer& photo = NaturePhoto();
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
    const int width = photo.Width(), height = photo.Height();
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* s = photo.PixelAddress(0, y);
        std::uint8_t* t = &rgb[static_cast<std::size_t>(y) * width * 3];
        for (int x = 0; x < width; ++x, s += 3, t += 3) {
            t[0] = s[2];
            t[1] = s[1];
            t[2] = s[0];
        }
    }
    const std::string path = ScratchFolder() + "/bare.jpg";
    for (auto _ : state) {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        jpeg_compress_struct info{};
        jpeg_error_mgr error{};
        info.err = jpeg_std_error(&error);
        jpeg_create_compress(&info);
        jpeg_stdio_dest(&info, file);
        info.image_width = static_cast<JDIMENSION>(width);
        info.image_height = static_cast<JDIMENSION>(height);
        info.input_components = 3;
        info.in_color_space = JCS_RGB;
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, 95, TRUE);
        jpeg_start_compress(&info, TRUE);
        while (info.next_scanline < info.image_height) {
            JSAMPROW row = rgb.data() + static_cast<std::size_t>(info.next_scanline) * width * 3;
            jpeg_write_scanlines(&info, &row, 1);
        }
        jpeg_finish_compress(&info);
        jpeg_destroy_compress(&info);
        std::fclose(file);
    }
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Makes the small copy of a photograph for a roll's LoRes folder, or a banner or splash picture
// cut from one, straight through libjpeg: the decoder's DCT scaling does most of the reduction
// and an area average does the rest, so even large pictures take a fraction of a second.
//
// Usage: make-lores [--long N | --size WxH] [--quality Q] input.jpg output.jpg
//   --long N    scale so that the longer side is N pixels (default 768), keeping the shape
//   --size WxH  cut the middle of the picture to the shape W:H and scale it to exactly W x H
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

struct Options {
    int nLong = 768;
    int nWidth = 0; // with nHeight: exact output size, cut to shape
    int nHeight = 0;
    int nQuality = 85;
    std::string strInput;
    std::string strOutput;
};

struct Image {
    int nWidth = 0;
    int nHeight = 0;
    std::vector<unsigned char> rgb; // 3 bytes a pixel, rows top down
};

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "make-lores: %s\n", message.c_str());
    std::exit(1);
}

// A tool has nothing to unwind on a broken file: report libjpeg's message and stop.
[[noreturn]] void ExitOnJpegError(j_common_ptr cinfo) {
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    Fail(text);
}

// The largest reduction n/8 (libjpeg-turbo decodes at any n from 1 to 16) whose result still
// covers the wanted size, so that the final averaging step has pixels to spare.
int ChooseScaleNum(JDIMENSION nSource, int nWanted) {
    for (int num = 1; num <= 8; ++num) {
        if ((static_cast<long>(nSource) * num + 7) / 8 >= nWanted) {
            return num;
        }
    }
    return 8;
}

Image Decode(const std::string& path, int nWantedW, int nWantedH, bool bCover) {
    FilePtr file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        Fail("cannot open " + path + ": " + std::strerror(errno));
    }
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jerr.error_exit = ExitOnJpegError;
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, file.get());
    jpeg_read_header(&cinfo, TRUE);

    // Scale by the side that limits the output: the long side when fitting, the short side
    // (relative to the wanted shape) when cutting to cover.
    const double sx = static_cast<double>(nWantedW) / cinfo.image_width;
    const double sy = static_cast<double>(nWantedH) / cinfo.image_height;
    const bool bByWidth = bCover ? sx >= sy : sx <= sy;
    cinfo.scale_num = bByWidth ? ChooseScaleNum(cinfo.image_width, nWantedW)
                               : ChooseScaleNum(cinfo.image_height, nWantedH);
    cinfo.scale_denom = 8;
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);

    Image image;
    image.nWidth = static_cast<int>(cinfo.output_width);
    image.nHeight = static_cast<int>(cinfo.output_height);
    image.rgb.resize(static_cast<size_t>(image.nWidth) * image.nHeight * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = &image.rgb[static_cast<size_t>(cinfo.output_scanline) * image.nWidth * 3];
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return image;
}

// Area average of the source window (x0, y0, w, h) into nOutW x nOutH pixels.
Image Resample(const Image& src, double x0, double y0, double w, double h, int nOutW, int nOutH) {
    Image out;
    out.nWidth = nOutW;
    out.nHeight = nOutH;
    out.rgb.resize(static_cast<size_t>(nOutW) * nOutH * 3);
    const double fx = w / nOutW;
    const double fy = h / nOutH;
    for (int y = 0; y < nOutH; ++y) {
        const int sy0 = std::clamp(static_cast<int>(y0 + y * fy), 0, src.nHeight - 1);
        const int sy1 = std::clamp(static_cast<int>(y0 + (y + 1) * fy), sy0 + 1, src.nHeight);
        for (int x = 0; x < nOutW; ++x) {
            const int sx0 = std::clamp(static_cast<int>(x0 + x * fx), 0, src.nWidth - 1);
            const int sx1 = std::clamp(static_cast<int>(x0 + (x + 1) * fx), sx0 + 1, src.nWidth);
            long sum[3] = {0, 0, 0};
            for (int sy = sy0; sy < sy1; ++sy) {
                const unsigned char* p = &src.rgb[(static_cast<size_t>(sy) * src.nWidth + sx0) * 3];
                for (int sx = sx0; sx < sx1; ++sx, p += 3) {
                    sum[0] += p[0];
                    sum[1] += p[1];
                    sum[2] += p[2];
                }
            }
            const long n = static_cast<long>(sy1 - sy0) * (sx1 - sx0);
            unsigned char* q = &out.rgb[(static_cast<size_t>(y) * nOutW + x) * 3];
            for (int c = 0; c < 3; ++c) {
                q[c] = static_cast<unsigned char>((sum[c] + n / 2) / n);
            }
        }
    }
    return out;
}

void Encode(const Image& image, const std::string& path, int nQuality) {
    // Written beside the target and renamed, so an interrupted run leaves no half picture.
    const std::string temp = path + ".part";
    FilePtr file(std::fopen(temp.c_str(), "wb"));
    if (!file) {
        Fail("cannot create " + temp + ": " + std::strerror(errno));
    }
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jerr.error_exit = ExitOnJpegError;
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file.get());
    cinfo.image_width = static_cast<JDIMENSION>(image.nWidth);
    cinfo.image_height = static_cast<JDIMENSION>(image.nHeight);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, nQuality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        auto row = const_cast<JSAMPROW>(
            &image.rgb[static_cast<size_t>(cinfo.next_scanline) * image.nWidth * 3]);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    if (std::fflush(file.get()) != 0 || std::ferror(file.get())) {
        Fail("cannot write " + temp + ": " + std::strerror(errno));
    }
    file.reset();
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        Fail("cannot rename " + temp + ": " + std::strerror(errno));
    }
}

int ParsePositive(const char* text, const char* what) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || value <= 0 || value > 65500) {
        Fail(std::string("bad ") + what + ": " + text);
    }
    return static_cast<int>(value);
}

Options ParseOptions(int argc, char** argv) {
    Options options;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool bHasValue = i + 1 < argc;
        if (arg == "--long" && bHasValue) {
            options.nLong = ParsePositive(argv[++i], "long side");
        } else if (arg == "--quality" && bHasValue) {
            options.nQuality = std::min(ParsePositive(argv[++i], "quality"), 100);
        } else if (arg == "--size" && bHasValue) {
            const std::string size = argv[++i];
            const auto x = size.find('x');
            if (x == std::string::npos) {
                Fail("bad size: " + size);
            }
            options.nWidth = ParsePositive(size.substr(0, x).c_str(), "width");
            options.nHeight = ParsePositive(size.substr(x + 1).c_str(), "height");
        } else if (!arg.empty() && arg[0] == '-') {
            Fail("unknown option " + arg);
        } else {
            files.push_back(arg);
        }
    }
    if (files.size() != 2) {
        std::fprintf(stderr, "usage: make-lores [--long N | --size WxH] [--quality Q] "
                             "input.jpg output.jpg\n");
        std::exit(2);
    }
    options.strInput = files[0];
    options.strOutput = files[1];
    return options;
}

} // namespace

int main(int argc, char** argv) {
    const Options options = ParseOptions(argc, argv);
    const bool bCut = options.nWidth > 0;
    int nOutW = options.nWidth;
    int nOutH = options.nHeight;
    if (!bCut) {
        // Shape first from the header-sized guess; the exact output follows the decoded shape.
        nOutW = nOutH = options.nLong;
    }
    const Image source = Decode(options.strInput, nOutW, nOutH, bCut);

    double x0 = 0;
    double y0 = 0;
    double w = source.nWidth;
    double h = source.nHeight;
    if (bCut) {
        // Keep the middle of the picture in the wanted shape.
        if (w * nOutH > h * nOutW) {
            w = h * nOutW / nOutH;
            x0 = (source.nWidth - w) / 2;
        } else {
            h = w * nOutH / nOutW;
            y0 = (source.nHeight - h) / 2;
        }
    } else {
        const int nLongSide = std::max(source.nWidth, source.nHeight);
        const int nLong = std::min(options.nLong, nLongSide); // never enlarge
        nOutW = std::max(
            1, static_cast<int>((static_cast<long>(source.nWidth) * nLong + nLongSide / 2) /
                                nLongSide));
        nOutH = std::max(
            1, static_cast<int>((static_cast<long>(source.nHeight) * nLong + nLongSide / 2) /
                                nLongSide));
    }
    Encode(Resample(source, x0, y0, w, h, nOutW, nOutH), options.strOutput, options.nQuality);
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing device-independent bitmaps: the stretch blit, its sampling modes and selected
// palettes.
#include "platform/DibDraw.h"

#include "platform/GdiInternal.h"
#include "platform/SystemPalette.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

namespace {

std::int64_t DibRowLength(std::int64_t width, int bits) {
    return ((bits * width + 7) / 8 + 3) & ~std::int64_t{3};
}

struct DibState {
    CPalette palette;
    int stretchMode = BLACKONWHITE;
};

DibState& StateOf(CDC& dc) {
    std::shared_ptr<void>& slot = DcDibState(dc);
    if (slot == nullptr) {
        slot = std::make_shared<DibState>();
    }
    return *static_cast<DibState*>(slot.get());
}

bool& VersionTopBit() {
    static bool set = false;
    return set;
}

bool& Recording() {
    static bool on = false;
    return on;
}

std::vector<StretchDIBitsCall>& Recorded() {
    static std::vector<StretchDIBitsCall> calls;
    return calls;
}

QRgb FromEntry(const PALETTEENTRY& e) {
    return qRgb(e.peRed, e.peGreen, e.peBlue);
}

// The 256 colours an 8-bit bitmap's pixel values stand for on this context.
std::array<QRgb, 256> IndexColours(CDC& dc, const BITMAPINFOHEADER& info, unsigned usage) {
    std::array<QRgb, 256> colours{};
    const auto* table = reinterpret_cast<const std::uint8_t*>(&info) + info.biSize;
    int count = info.biClrUsed != 0 ? static_cast<int>(std::min<DWORD>(info.biClrUsed, 256)) : 256;
    if (usage == DIB_PAL_COLORS) {
        const CPalette& selected = StateOf(dc).palette;
        const PALETTEENTRY* entries =
            selected.IsNull() ? SystemPaletteEntries().data() : selected.Entries().data();
        int entryCount = selected.IsNull() ? 256 : selected.GetEntryCount();
        for (int i = 0; i < count; ++i) {
            WORD index;
            std::memcpy(&index, table + std::ptrdiff_t{2} * i, sizeof index);
            colours[i] = index < entryCount ? FromEntry(entries[index]) : qRgb(0, 0, 0);
        }
    } else {
        for (int i = 0; i < count; ++i) {
            RGBQUAD q;
            std::memcpy(&q, table + std::ptrdiff_t{4} * i, sizeof q);
            colours[i] = qRgb(q.rgbRed, q.rgbGreen, q.rgbBlue);
        }
    }
    return colours;
}

// One axis of a stretch: the source position sampled for destination positions first ..
// first + count - 1 of destCount, the centre of each destination pixel taken back to the source.
// -1 marks a position outside the bitmap. Only the visible positions are computed, so a huge
// destination costs no more than its visible part.
std::vector<int> SampleAxis(int first, int count, int destCount, int sourceStart, int sourceCount,
                            bool mirrored, int sourceLimit) {
    std::vector<int> positions(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        std::int64_t k = mirrored ? destCount - 1 - (first + i) : first + i;
        std::int64_t p = sourceStart + (2 * k + 1) * sourceCount / (2 * std::int64_t{destCount});
        positions[static_cast<std::size_t>(i)] =
            p >= 0 && p < sourceLimit ? static_cast<int>(p) : -1;
    }
    return positions;
}

// Draws onto a printer page. The source goes to the page's painter in bands of rows, each band
// scaled onto its exact share of the destination, so that a large picture is never copied whole
// and the page geometry stays exact. Each band reaches one row into the next band's place, which
// that band then covers: where a renderer smooths image edges, no seam of paper shows between.
// Positions are in destination order: a mirrored axis is read backwards.
void DrawOnDevice(QPainter& painter, const DcRaster& raster, const QRect& dest,
                  const std::uint8_t* base, std::int64_t stride, const BITMAPINFOHEADER& info,
                  const std::array<QRgb, 256>& colours, const QRect& source, bool mirrorX,
                  bool mirrorY) {
    const int dibWidth = info.biWidth;
    const int dibHeight = std::abs(info.biHeight);
    const bool bottomUp = info.biHeight > 0;
    const int bytesPerPixel = info.biBitCount / 8;
    const int ws = source.width();
    const int hs = source.height();
    bool inside = true;
    std::vector<int> columns(static_cast<std::size_t>(ws));
    for (int i = 0; i < ws; ++i) {
        const int x = mirrorX ? source.left() + ws - 1 - i : source.left() + i;
        columns[static_cast<std::size_t>(i)] = x >= 0 && x < dibWidth ? x : -1;
        inside = inside && x >= 0 && x < dibWidth;
    }
    for (int v : {source.top(), source.top() + hs - 1}) {
        inside = inside && v >= 0 && v < dibHeight;
    }
    constexpr int kBandPixels = 1 << 20;
    const int bandRows = std::max(1, kBandPixels / ws);
    painter.save();
    painter.setClipRect(raster.clip);
    painter.translate(raster.origin);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    for (int r0 = 0; r0 < hs; r0 += bandRows) {
        const int end = std::min(hs, r0 + bandRows + 1);
        QImage band(ws, end - r0, inside ? QImage::Format_RGB32 : QImage::Format_ARGB32);
        if (band.isNull()) {
            break;
        }
        if (!inside) {
            band.fill(Qt::transparent);
        }
        for (int j = r0; j < end; ++j) {
            const int visual = mirrorY ? source.top() + hs - 1 - j : source.top() + j;
            if (visual < 0 || visual >= dibHeight) {
                continue;
            }
            const std::uint8_t* row = base + (bottomUp ? dibHeight - 1 - visual : visual) * stride;
            auto* out = reinterpret_cast<QRgb*>(band.scanLine(j - r0));
            for (int i = 0; i < ws; ++i) {
                const int x = columns[static_cast<std::size_t>(i)];
                if (x < 0) {
                    continue;
                }
                if (bytesPerPixel == 1) {
                    out[i] = colours[row[x]];
                } else {
                    const std::uint8_t* p = row + static_cast<std::ptrdiff_t>(x) * 3;
                    out[i] = qRgb(p[2], p[1], p[0]);
                }
            }
        }
        const double top = dest.top() + static_cast<double>(dest.height()) * r0 / hs;
        const double bottom = dest.top() + static_cast<double>(dest.height()) * end / hs;
        painter.drawImage(QRectF(dest.left(), top, dest.width(), bottom - top), band);
    }
    painter.restore();
}

} // namespace

int SetStretchBltMode(CDC& dc, int mode) {
    if (mode < BLACKONWHITE || mode > HALFTONE) {
        return 0;
    }
    return std::exchange(StateOf(dc).stretchMode, mode);
}

int GetStretchBltMode(CDC& dc) {
    return StateOf(dc).stretchMode;
}

int SelectPalette(CDC& dc, const CPalette& palette, bool /*forceBackground*/) {
    // A true-colour raster shows every colour of a palette exactly, so foreground and background
    // realisation come out the same.
    DibState& state = StateOf(dc);
    int previous = state.palette.GetEntryCount();
    state.palette = palette;
    return previous;
}

unsigned RealizePalette(CDC& dc) {
    return static_cast<unsigned>(StateOf(dc).palette.GetEntryCount());
}

int StretchDIBits(CDC& dc, int xDest, int yDest, int wDest, int hDest, int xSrc, int ySrc, int wSrc,
                  int hSrc, const void* bits, const BITMAPINFOHEADER* info, unsigned usage,
                  DWORD rop) {
    if (Recording()) {
        Recorded().push_back({xDest, yDest, wDest, hDest, xSrc, ySrc, wSrc, hSrc, usage});
    }
    if (bits == nullptr || info == nullptr || rop != SRCCOPY || wDest == 0 || hDest == 0 ||
        wSrc == 0 || hSrc == 0 || (info->biBitCount != 8 && info->biBitCount != 24) ||
        info->biCompression != BI_RGB || info->biWidth <= 0 || info->biHeight == 0) {
        return 0;
    }
    // Coordinates this far out are no drawing anyone means, and would overflow below.
    constexpr std::int64_t kFar = std::int64_t{1} << 30;
    for (std::int64_t v : {xDest, yDest, wDest, hDest, xSrc, ySrc, wSrc, hSrc}) {
        if (v > kFar || v < -kFar) {
            return 0;
        }
    }
    DcRaster raster = DcRasterOf(dc);
    if (raster.device == nullptr && (raster.image == nullptr || raster.image->isNull())) {
        return 0;
    }

    // Normalise both rectangles; a negative extent mirrors that axis.
    bool mirrorX = (wDest < 0) != (wSrc < 0);
    bool mirrorY = (hDest < 0) != (hSrc < 0);
    int x0 = wDest < 0 ? xDest + wDest + 1 : xDest;
    int y0 = hDest < 0 ? yDest + hDest + 1 : yDest;
    int width = std::abs(wDest);
    int height = std::abs(hDest);
    int xs = wSrc < 0 ? xSrc + wSrc + 1 : xSrc;
    int ys = hSrc < 0 ? ySrc + hSrc + 1 : ySrc;
    int ws = std::abs(wSrc);
    int hs = std::abs(hSrc);

    const int dibWidth = info->biWidth;
    const bool bottomUp = info->biHeight > 0;
    const int dibHeight = std::abs(info->biHeight);
    const int bytesPerPixel = info->biBitCount / 8;
    const std::int64_t stride = ((std::int64_t{info->biBitCount} * dibWidth + 31) / 32) * 4;
    // A bottom-up bitmap counts the source's y from its bottom row: its visual top row is
    // dibHeight - (ys + hs), and visual row v lies in memory row dibHeight - 1 - v.
    int visualTop = bottomUp ? dibHeight - (ys + hs) : ys;

    if (raster.device != nullptr) {
        std::array<QRgb, 256> colours{};
        if (bytesPerPixel == 1) {
            colours = IndexColours(dc, *info, usage);
        }
        DrawOnDevice(*raster.device, raster, QRect(x0, y0, width, height),
                     static_cast<const std::uint8_t*>(bits), stride, *info, colours,
                     QRect(xs, visualTop, ws, hs), mirrorX, mirrorY);
        return height;
    }

    // The part of the destination that lies on the raster and inside the clip, in the raster's
    // own pixels: on a scaled display the picture is sampled for every device pixel.
    const qreal ratio = raster.image->devicePixelRatio();
    const QRect dest = ToDevice(QRect(x0, y0, width, height).translated(raster.origin), ratio);
    QRect target = dest & ToDevice(raster.clip, ratio) & raster.image->rect();
    if (target.isEmpty()) {
        return height;
    }
    std::array<QRgb, 256> colours{};
    if (bytesPerPixel == 1) {
        colours = IndexColours(dc, *info, usage);
    }

    // Pixels are written straight into a 32-bit raster; other rasters get a 32-bit patch.
    QImage::Format format = raster.image->format();
    bool direct = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
                  format == QImage::Format_ARGB32_Premultiplied;
    QImage patch;
    if (!direct) {
        patch = QImage(target.size(), QImage::Format_ARGB32);
        patch.fill(Qt::transparent);
        patch.setDevicePixelRatio(ratio);
    }
    const int left = target.left() - dest.left();
    const int top = target.top() - dest.top();
    const std::vector<int> columns =
        SampleAxis(left, target.width(), dest.width(), xs, ws, mirrorX, dibWidth);
    const std::vector<int> rows =
        SampleAxis(top, target.height(), dest.height(), visualTop, hs, mirrorY, dibHeight);
    const auto* base = static_cast<const std::uint8_t*>(bits);
    for (int j = 0; j < target.height(); ++j) {
        int visual = rows[static_cast<std::size_t>(j)];
        QRgb* out = direct ? reinterpret_cast<QRgb*>(raster.image->scanLine(target.top() + j)) +
                                 target.left()
                           : reinterpret_cast<QRgb*>(patch.scanLine(j));
        if (visual < 0) {
            continue;
        }
        int memoryRow = bottomUp ? dibHeight - 1 - visual : visual;
        const std::uint8_t* row = base + memoryRow * stride;
        const int* column = columns.data();
        if (bytesPerPixel == 1) {
            for (int i = 0; i < target.width(); ++i) {
                if (column[i] >= 0) {
                    out[i] = colours[row[column[i]]];
                }
            }
        } else {
            for (int i = 0; i < target.width(); ++i) {
                if (column[i] >= 0) {
                    const std::uint8_t* p = row + static_cast<std::ptrdiff_t>(column[i]) * 3;
                    out[i] = qRgb(p[2], p[1], p[0]);
                }
            }
        }
    }
    if (!direct) {
        QPainter painter(raster.image);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.drawImage(QPointF(target.left() / ratio, target.top() / ratio), patch);
    }
    DcMarkDrawn(dc, QRect(x0, y0, width, height));
    return height;
}

int GetDIBits(CDC& dc, const CBitmap& bitmap, unsigned start, unsigned lines, void* bits,
              BITMAPINFOHEADER* info, unsigned usage) {
    const QImage* image = BitmapImage(bitmap);
    if (image == nullptr || bits == nullptr || info == nullptr ||
        (info->biBitCount != 8 && info->biBitCount != 24) || info->biWidth != image->width() ||
        std::abs(std::int64_t{info->biHeight}) != image->height()) {
        return 0;
    }
    const int height = image->height();
    if (start >= static_cast<unsigned>(height)) {
        return 0;
    }
    lines = std::min<unsigned>(lines, static_cast<unsigned>(height) - start);
    const QImage pixels = image->format() == QImage::Format_RGB32
                              ? *image
                              : image->convertToFormat(QImage::Format_RGB32);
    const bool bottomUp = info->biHeight > 0;
    const std::int64_t stride = DibRowLength(info->biWidth, info->biBitCount);
    auto* out = static_cast<std::uint8_t*>(bits);

    // 8 bits: the palette the indices refer to, and a cache of the colours met so far.
    std::vector<PALETTEENTRY> entries;
    std::unordered_map<QRgb, std::uint8_t> nearest;
    if (info->biBitCount == 8) {
        const CPalette& selected = StateOf(dc).palette;
        if (usage == DIB_PAL_COLORS && !selected.IsNull()) {
            entries = selected.Entries();
        } else {
            entries.assign(SystemPaletteEntries().begin(), SystemPaletteEntries().end());
        }
        entries.resize(std::min<std::size_t>(entries.size(), 256));
        if (usage != DIB_PAL_COLORS) {
            auto* table = reinterpret_cast<std::uint8_t*>(info) + info->biSize;
            for (std::size_t i = 0; i < entries.size(); ++i) {
                const std::uint8_t quad[4] = {entries[i].peBlue, entries[i].peGreen,
                                              entries[i].peRed, 0};
                std::memcpy(table + 4 * i, quad, 4);
            }
        }
    }
    auto indexOf = [&](QRgb c) {
        auto it = nearest.find(c);
        if (it != nearest.end()) {
            return it->second;
        }
        std::uint8_t best = 0;
        int bestDistance = INT_MAX;
        for (std::size_t i = 0; i < entries.size() && bestDistance > 0; ++i) {
            const int dr = entries[i].peRed - qRed(c);
            const int dg = entries[i].peGreen - qGreen(c);
            const int db = entries[i].peBlue - qBlue(c);
            const int distance = dr * dr + dg * dg + db * db;
            if (distance < bestDistance) {
                bestDistance = distance;
                best = static_cast<std::uint8_t>(i);
            }
        }
        nearest.emplace(c, best);
        return best;
    };

    for (unsigned k = 0; k < lines; ++k) {
        const unsigned line = start + k;
        const int y = bottomUp ? height - 1 - static_cast<int>(line) : static_cast<int>(line);
        const auto* in = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        std::uint8_t* row = out + static_cast<std::ptrdiff_t>(k) * stride;
        std::memset(row, 0, static_cast<std::size_t>(stride));
        for (int x = 0; x < info->biWidth; ++x) {
            if (info->biBitCount == 24) {
                row[std::ptrdiff_t{3} * x] = static_cast<std::uint8_t>(qBlue(in[x]));
                row[3 * x + 1] = static_cast<std::uint8_t>(qGreen(in[x]));
                row[3 * x + 2] = static_cast<std::uint8_t>(qRed(in[x]));
            } else {
                row[x] = indexOf(in[x] | 0xFF000000u);
            }
        }
    }
    return static_cast<int>(lines);
}

DWORD GetVersion() {
    // Major version 10 in the low byte; the consumer-system bit stays clear here.
    static const DWORD version = 10;
    return VersionTopBit() ? (version | 0x80000000u) : version;
}

void SetVersionTopBitForTest(bool set) {
    VersionTopBit() = set;
}

void RecordStretchDIBits(bool record) {
    Recording() = record;
    Recorded().clear();
}

const std::vector<StretchDIBitsCall>& RecordedStretchDIBits() {
    return Recorded();
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The clipboard over Qt: a packed DIB offered as a bitmap file and as an image.

#include "platform/Clipboard.h"
#include "platform/UiThread.h"

#include <QBuffer>
#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;

void PutLE(QByteArray& out, std::size_t at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out[static_cast<qsizetype>(at) + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

// The DIB behind a bitmap file header; the pixel rows start after the header and colour table.
QByteArray BitmapFile(const std::uint8_t* dib, std::size_t size) {
    std::uint32_t headerSize = 0;
    std::uint16_t bitCount = 0;
    std::uint32_t colorsUsed = 0;
    std::memcpy(&headerSize, dib, 4);
    std::memcpy(&bitCount, dib + 14, 2);
    std::memcpy(&colorsUsed, dib + 32, 4);
    std::size_t colors = 0;
    if (bitCount <= 8) {
        colors = colorsUsed != 0 ? colorsUsed : (std::size_t{1} << bitCount);
    }
    QByteArray file(static_cast<qsizetype>(kFileHeaderSize + size), '\0');
    file[0] = 'B';
    file[1] = 'M';
    PutLE(file, 2, static_cast<std::uint32_t>(kFileHeaderSize + size), 4);
    PutLE(file, 10, static_cast<std::uint32_t>(kFileHeaderSize + headerSize + 4 * colors), 4);
    std::memcpy(file.data() + kFileHeaderSize, dib, size);
    return file;
}

std::uint32_t GetLE(const std::uint8_t* at, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        value = (value << 8) | at[i];
    }
    return value;
}

// The DIB's pixels copied into an image row by row. Qt's bitmap reader is not used: it refuses
// pictures above its allocation limit (128 MB, about 33 megapixels in 24 bits), which the
// clipboard must take like any picture Save writes. Null for a DIB this does not read: anything
// but uncompressed 24 or 8 bits, or sizes the bytes do not hold.
QImage DibImage(const std::uint8_t* dib, std::size_t size) {
    const std::uint32_t headerSize = GetLE(dib, 4);
    const auto width = static_cast<std::int32_t>(GetLE(dib + 4, 4));
    const auto height = static_cast<std::int32_t>(GetLE(dib + 8, 4));
    const std::uint32_t bitCount = GetLE(dib + 14, 2);
    const std::uint32_t compression = GetLE(dib + 16, 4);
    const std::uint32_t colorsUsed = GetLE(dib + 32, 4);
    if (headerSize < kInfoHeaderSize || headerSize > size || compression != 0 || width <= 0 ||
        height == 0 || height == INT32_MIN || (bitCount != 24 && bitCount != 8)) {
        return {};
    }
    const std::size_t colors = bitCount == 8 ? (colorsUsed != 0 ? colorsUsed : 256) : 0;
    const std::size_t rows = static_cast<std::size_t>(height < 0 ? -std::int64_t{height} : height);
    const std::size_t stride = (static_cast<std::size_t>(width) * bitCount + 31) / 32 * 4;
    const std::size_t pixelsAt = headerSize + 4 * colors;
    if (colors > 256 || pixelsAt > size || (size - pixelsAt) / stride < rows) {
        return {};
    }
    QImage image(width, static_cast<int>(rows),
                 bitCount == 24 ? QImage::Format_BGR888 : QImage::Format_Indexed8);
    if (image.isNull()) {
        return {};
    }
    if (bitCount == 8) {
        // Every index has a colour, as in a full table; those past a short table are black.
        QList<QRgb> table(256, qRgb(0, 0, 0));
        for (std::size_t i = 0; i < colors; ++i) {
            const std::uint8_t* quad = dib + headerSize + 4 * i;
            table[static_cast<qsizetype>(i)] = qRgb(quad[2], quad[1], quad[0]);
        }
        image.setColorTable(table);
    }
    const std::size_t length = std::min(stride, static_cast<std::size_t>(image.bytesPerLine()));
    for (std::size_t y = 0; y < rows; ++y) {
        // A positive height stores the bottom row first.
        const std::size_t from = height > 0 ? rows - 1 - y : y;
        std::memcpy(image.scanLine(static_cast<int>(y)), dib + pixelsAt + from * stride, length);
    }
    return image;
}

// Offers the bitmap file as it is and the decoded picture for every image format; PNG is encoded
// only when a program asks for it.
class DibMimeData : public QMimeData {
public:
    DibMimeData(QByteArray bmp, QImage image) : m_bmp(std::move(bmp)), m_image(std::move(image)) {}

    QStringList formats() const override {
        return {"image/bmp", "image/png", "application/x-qt-image"};
    }
    bool hasFormat(const QString& mimeType) const override { return formats().contains(mimeType); }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override {
        if (mimeType == "image/bmp") {
            return m_bmp;
        }
        if (mimeType == "image/png") {
            if (m_png.isEmpty()) {
                QBuffer buffer(&m_png);
                buffer.open(QIODevice::WriteOnly);
                m_image.save(&buffer, "PNG");
            }
            return m_png;
        }
        if (mimeType == "application/x-qt-image") {
            return m_image;
        }
        return QMimeData::retrieveData(mimeType, type);
    }

private:
    QByteArray m_bmp;
    QImage m_image;
    mutable QByteArray m_png;
};

} // namespace

bool SetClipboardDib(const std::uint8_t* dib, std::size_t size) {
    AssertUiThread("the clipboard");
    if (dib == nullptr || size < kInfoHeaderSize) {
        return false;
    }
    QImage image = DibImage(dib, size);
    if (image.isNull()) {
        return false;
    }
    QByteArray bmp = BitmapFile(dib, size);
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) {
        return false;
    }
    clipboard->setMimeData(new DibMimeData(std::move(bmp), std::move(image)));
    return true;
}

void EmptyClipboard() {
    AssertUiThread("the clipboard");
    if (QClipboard* clipboard = QGuiApplication::clipboard(); clipboard != nullptr) {
        clipboard->clear();
    }
}

std::vector<std::uint8_t> GetClipboardData(const std::string& mimeType) {
    AssertUiThread("the clipboard");
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard != nullptr ? clipboard->mimeData() : nullptr;
    if (data == nullptr) {
        return {};
    }
    const QByteArray bytes = data->data(QString::fromStdString(mimeType));
    return {bytes.begin(), bytes.end()};
}

bool TestClipboardImageSize(int& width, int& height) {
    AssertUiThread("the clipboard");
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QImage image = clipboard != nullptr ? clipboard->image() : QImage();
    width = image.width();
    height = image.height();
    return !image.isNull();
}

std::uint32_t TestClipboardImagePixel(int x, int y) {
    AssertUiThread("the clipboard");
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QImage image = clipboard != nullptr ? clipboard->image() : QImage();
    return image.valid(x, y) ? image.pixel(x, y) & 0xFFFFFFu : 0;
}

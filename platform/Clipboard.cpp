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
    QByteArray bmp = BitmapFile(dib, size);
    QImage image;
    if (!image.loadFromData(bmp, "BMP")) {
        return false;
    }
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

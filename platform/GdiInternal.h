// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Private to the layer: the raster a device context draws on, for drawing code that writes
// pixels itself instead of going through a painter.

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <memory>

#include "platform/Gdi.h"

struct DcRaster {
    QImage* image = nullptr;    // null when the context has no raster to draw on
    QPainter* device = nullptr; // a printer page's painter instead of a raster
    QPoint origin;              // logical (0, 0) in the image
    QRect clip;                 // in the image's logical coordinates
};

// A window's backing image has the device's pixels: devicePixelRatio() of them to a logical
// pixel. These map between the logical coordinates the system draws in and the image's pixels.
// The logical rectangle of the whole image.
inline QRect LogicalRect(const QImage& image) {
    return QRect(QPoint(0, 0), image.deviceIndependentSize().toSize());
}
// The device pixels that cover a logical rectangle; edges fall on whole logical pixels.
inline QRect ToDevice(const QRect& logical, qreal ratio) {
    if (ratio == 1.0) {
        return logical;
    }
    return QRect(QPoint(qRound(logical.left() * ratio), qRound(logical.top() * ratio)),
                 QPoint(qRound((logical.right() + 1) * ratio) - 1,
                        qRound((logical.bottom() + 1) * ratio) - 1));
}
DcRaster DcRasterOf(CDC& dc);
// Marks a logical rectangle as drawn, so that a window context shows it on the screen.
void DcMarkDrawn(CDC& dc, const QRect& logical);
// The pixels of a bitmap (null when it has none).
const QImage* BitmapImage(const CBitmap& bitmap);
// State of the bitmap drawing code (selected palette, stretch mode), kept with the context.
std::shared_ptr<void>& DcDibState(CDC& dc);

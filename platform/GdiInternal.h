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
    QRect clip;                 // in image coordinates
};
DcRaster DcRasterOf(CDC& dc);
// Marks a logical rectangle as drawn, so that a window context shows it on the screen.
void DcMarkDrawn(CDC& dc, const QRect& logical);
// The pixels of a bitmap (null when it has none).
const QImage* BitmapImage(const CBitmap& bitmap);
// State of the bitmap drawing code (selected palette, stretch mode), kept with the context.
std::shared_ptr<void>& DcDibState(CDC& dc);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The arithmetic of a picture's view, free of windows: fitting a picture into a rectangle,
// zooming about a point, keeping the pan in range and turning a quarter without changing the
// scale. The buttons, keys, wheel and drag of the enlarged view, the thumbnails and printing all
// compute through it; CPicture keeps the numbers (its saved view state) and hands them over.

#include "platform/Geometry.h"

#include <cstdint>

// The largest rectangle of size's proportions inside box, at box's top-left corner; empty
// (0, 0, 0, 0) when size has no area, and empty at box's corner when box has none.
CRect FitInBox(const CRect& box, SIZE size);
// FitInBox, centred in box (offsets truncated).
CRect FitCentred(const CRect& box, SIZE size);
// The rectangle turned a quarter about its centre: the sides exchanged.
CRect TurnQuarter(const CRect& rect);
// Where the enlarged view shows a picture of size image: fitted into view less inset on every
// side as if turned a quarter when view and picture lie the same way (so that a quarter turn
// keeps the scale), never enlarged beyond its own size, centred in view.
CRect FitEnlarged(const CRect& view, int inset, SIZE image);

// One picture's view as numbers. The pan is the picture's shift from the view's centre in screen
// pixels; the picture is drawn at baseScale * zoom screen pixels per image pixel.
struct SViewGeometry {
    static constexpr double kZoomIn = 1.2;
    static constexpr double kZoomOut = 0.8333333333333334;
    // At about the fitted size a zoom out is refused rather than shrinking below the fit.
    static constexpr double kMinZoomForZoomOut = 1.01;

    SIZE image{0, 0};
    double baseScale = 1.0;
    double zoom = 1.0;
    std::int32_t panX = 0;
    std::int32_t panY = 0;

    // Whether a zoom step (+1 in, -1 out, 0 none) is refused: a zoom out at about the fit.
    bool RefusesZoom(int step) const;
    // One zoom step. With an anchor, the picture's point under it stays there (to the nearest
    // pixel) and the pan is clamped to picture; a zoom out clamps it always. False when refused
    // or step is 0.
    bool Zoom(int step, const CPoint* anchor, const CRect& picture);
    // The pan kept where the picture still covers the view: none at zoom 1.0 or below, and none
    // on an axis where the picture is smaller than the view.
    void ClampPan(const CRect& view);
    // The part of a pan step that does not push the pan further out of range; a step back toward
    // the range is always allowed.
    SIZE ClampPanStep(SIZE step, const CRect& view) const;
    // The pan follows the picture turned by angle (+90 left, -90 right); the scale stays.
    void TurnPan(int angle);
    // The pan follows the view from oldView's size to newView's, each axis by its own ratio.
    void ResizePan(const CRect& oldView, const CRect& newView);
    // The pan times factor, truncated toward zero.
    void ScalePan(double factor);
    // The pan times a whole factor, kept in the offsets' range.
    void MultiplyPan(std::int32_t factor);
    // Printing the picture alone on page: where it lands (fitted and centred); the pan grows by
    // the whole part of the change of scale only, and the base scale becomes the page's.
    CRect FitPage(const CRect& page);
    // Printing it into an index sheet's cell: where it lands; the zoom takes the cell's scale and
    // the pan its whole part.
    CRect FitCell(const CRect& cell);
};

// SPDX-License-Identifier: GPL-3.0-or-later
// The view arithmetic: fits, the zoom about a point, the pan's range and the quarter turn.

#include "imaging/ViewGeometry.h"
#include "imaging/Truncate.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

int RoundHalfUp(double v) {
    return TruncToInt(v + 0.5);
}

// How far the pan may go from the centre on one axis at scale s, never below 0: a picture that
// is smaller than the view on an axis cannot be panned on it.
int PanLimit(int imageLength, double s, int viewLength) {
    return std::max((TruncToInt(imageLength * s) - viewLength) / 2, 0);
}

// Computed in 64 bits: a pan read from a damaged data file may lie near the 32-bit limits.
int ClampStep(int step, int pan, int limit) {
    std::int64_t low = -(std::int64_t{pan} + limit);
    if (pan <= 0) {
        low = std::min<std::int64_t>(low, 0);
    }
    std::int64_t high = std::int64_t{limit} - pan;
    if (pan > 0) {
        high = std::max<std::int64_t>(high, 0);
    }
    std::int64_t allowed =
        step >= 0 ? std::min<std::int64_t>(step, high) : std::max<std::int64_t>(step, low);
    return static_cast<int>(allowed);
}

std::int32_t Multiply(std::int32_t pan, std::int32_t factor) {
    const std::int64_t v = std::int64_t{pan} * factor;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// A point d from the centre shows the picture at d - pan, which the zoom scales by factor.
// Rounded: cut towards the centre, the point would creep off the pointer step by step.
std::int32_t AnchoredPan(double d, std::int32_t pan, double factor) {
    return static_cast<std::int32_t>(std::lround(d - (d - pan) * factor));
}

} // namespace

CRect FitInBox(const CRect& rect, SIZE size) {
    double w = size.cx;
    double h = size.cy;
    if (size.cx <= 0 || size.cy <= 0) {
        return CRect(0, 0, 0, 0);
    }
    int bw = rect.Width();
    int bh = rect.Height();
    if (bw <= 0 || bh <= 0) {
        return CRect(rect.left, rect.top, rect.left, rect.top);
    }
    int fw = 0;
    int fh = 0;
    // Each retry shrinks the box to the side that was too long; three rounds always settle.
    for (int round = 0; round < 4; ++round) {
        if (w > h) {
            fw = bw;
            fh = RoundHalfUp(bw * h / w);
        } else {
            fw = RoundHalfUp(bh * w / h);
            fh = bh;
        }
        bool wideOk = fw <= bw;
        bool highOk = fh <= bh;
        if (wideOk && highOk) {
            break;
        }
        if (wideOk) {
            bw = RoundHalfUp(bh * w / h);
        } else if (highOk) {
            bh = RoundHalfUp(bw * h / w);
        } else {
            bw = bh = std::min(bw, bh);
        }
    }
    fw = std::min(fw, rect.Width());
    fh = std::min(fh, rect.Height());
    return CRect(rect.left, rect.top, rect.left + fw, rect.top + fh);
}

CRect FitCentred(const CRect& box, SIZE size) {
    // Built from the fitted size, so that an empty fit still sits in its box.
    const CRect fit = FitInBox(box, size);
    CRect fitted(box.left, box.top, box.left + fit.Width(), box.top + fit.Height());
    fitted.OffsetRect((box.Width() - fitted.Width()) / 2, (box.Height() - fitted.Height()) / 2);
    return fitted;
}

CRect TurnQuarter(const CRect& rect) {
    int cx = (rect.left + rect.right) / 2;
    int cy = (rect.top + rect.bottom) / 2;
    int left = cx - rect.Height() / 2;
    int top = cy - rect.Width() / 2;
    return CRect(left, top, left + rect.Height(), top + rect.Width());
}

CRect FitEnlarged(const CRect& view, int inset, SIZE image) {
    CRect bounds = view;
    InflateRect(&bounds, -inset, -inset);
    int w = image.cx;
    int h = image.cy;
    const bool swapped = (bounds.Width() > bounds.Height()) == (w > h);
    if (swapped) {
        std::swap(w, h);
    }
    const CRect fit = FitInBox(CRect(0, 0, bounds.Width(), bounds.Height()), SIZE{w, h});
    int fw = fit.Width(), fh = fit.Height();
    if (w < fw && h < fh) {
        fw = w;
        fh = h;
    }
    if (swapped) {
        std::swap(fw, fh);
    }
    const int left = view.left + (view.Width() - fw) / 2;
    const int top = view.top + (view.Height() - fh) / 2;
    return CRect(left, top, left + fw, top + fh);
}

bool SViewGeometry::RefusesZoom(int step) const {
    return step < 0 && !(zoom > kMinZoomForZoomOut);
}

bool SViewGeometry::Zoom(int step, const CPoint* anchor, const CRect& picture) {
    if (step == 0 || RefusesZoom(step)) {
        return false;
    }
    const double factor = step > 0 ? kZoomIn : kZoomOut;
    zoom *= factor;
    if (anchor != nullptr) {
        panX = AnchoredPan(anchor->x - (picture.left + picture.right) / 2.0, panX, factor);
        panY = AnchoredPan(anchor->y - (picture.top + picture.bottom) / 2.0, panY, factor);
        ClampPan(picture);
    }
    if (step < 0) {
        ClampPan(picture);
    }
    return true;
}

void SViewGeometry::ClampPan(const CRect& view) {
    if (!(zoom > 1.0)) {
        panX = 0;
        panY = 0;
        return;
    }
    double s = baseScale * zoom;
    int mx = PanLimit(image.cx, s, view.Width());
    int my = PanLimit(image.cy, s, view.Height());
    panX = std::clamp(panX, -mx, mx);
    panY = std::clamp(panY, -my, my);
}

SIZE SViewGeometry::ClampPanStep(SIZE step, const CRect& view) const {
    if (!(zoom > 1.0)) {
        return {0, 0};
    }
    double s = baseScale * zoom;
    int mx = PanLimit(image.cx, s, view.Width());
    int my = PanLimit(image.cy, s, view.Height());
    return {ClampStep(step.cx, panX, mx), ClampStep(step.cy, panY, my)};
}

void SViewGeometry::TurnPan(int angle) {
    const std::int32_t x = panX;
    const std::int32_t y = panY;
    if (angle > 0) {
        panX = y;
        panY = -x;
    } else {
        panX = -y;
        panY = x;
    }
}

void SViewGeometry::ResizePan(const CRect& oldView, const CRect& newView) {
    if (panX != 0 && oldView.Width() != 0) {
        panX = TruncToInt(static_cast<double>(newView.Width()) / oldView.Width() * panX);
    }
    if (panY != 0 && oldView.Height() != 0) {
        panY = TruncToInt(static_cast<double>(newView.Height()) / oldView.Height() * panY);
    }
}

void SViewGeometry::ScalePan(double factor) {
    panX = TruncToInt(panX * factor);
    panY = TruncToInt(panY * factor);
}

void SViewGeometry::MultiplyPan(std::int32_t factor) {
    panX = Multiply(panX, factor);
    panY = Multiply(panY, factor);
}

CRect SViewGeometry::FitPage(const CRect& page) {
    const CRect rc = FitCentred(page, image);
    const double ratio = image.cx > 0 ? static_cast<double>(rc.Width()) / image.cx : 0.0;
    MultiplyPan(baseScale > 0.0 ? TruncToInt(ratio / baseScale) : 0);
    baseScale = ratio;
    return rc;
}

CRect SViewGeometry::FitCell(const CRect& cell) {
    const CRect rc = FitCentred(cell, image);
    const double ratio = image.cx > 0 ? static_cast<double>(rc.Width()) / image.cx : 0.0;
    zoom *= ratio;
    MultiplyPan(TruncToInt(ratio));
    return rc;
}

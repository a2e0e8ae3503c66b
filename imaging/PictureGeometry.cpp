// SPDX-License-Identifier: GPL-3.0-or-later
// Where a picture lands in a drawing rectangle, and its view's numbers handed to the view
// arithmetic (imaging/ViewGeometry.h).

#include "imaging/Picture.h"
#include "imaging/Truncate.h"

#include <algorithm>
#include <cstdint>

namespace {

struct Span {
    int sourceLow, sourceHigh, deviceLow, deviceHigh;
};

// One axis: image length n, image coordinate q shown at the centre of the device span a..b at
// scale s. The visible part is centred on the span and clipped to the picture; a centre beyond
// the picture (a damaged pan) shows nothing rather than a span running backwards.
Span MapSpan(int n, int q, double s, int a, int b) {
    int middle = TruncToInt((static_cast<double>(a) + b) / 2);
    if (!(s > 0.0)) {
        return {q, q, middle, middle};
    }
    std::int64_t half = TruncToInt((static_cast<double>(b) - a) / s) / 2;
    std::int64_t top = std::max(n, 0);
    std::int64_t low = std::clamp(q - half, std::int64_t{0}, top);
    std::int64_t high = std::clamp(q + half, low, top);
    int deviceLow = TruncToInt(middle + static_cast<double>(TruncToInt((low - q) * s)));
    int deviceHigh = TruncToInt(deviceLow + static_cast<double>(TruncToInt((high - low) * s)));
    return {static_cast<int>(low), static_cast<int>(high), deviceLow, deviceHigh};
}

} // namespace

void CPicture::ComputeDrawRects(const CRect& dest, CRect& drawn, CRect& source) const {
    int w = m_image.m_rcImage.Width();
    int h = m_image.m_rcImage.Height();
    double s = m_dBaseScale * m_dZoom;
    int px = s > 0.0 ? TruncToInt(m_nPanX / s) : 0;
    int py = s > 0.0 ? TruncToInt(m_nPanY / s) : 0;
    // The centre is a whole pixel, rounded down on an odd side.
    const int centreX = w / 2;
    const int centreY = h / 2;
    Span x = MapSpan(w, TruncToInt(centreX - static_cast<double>(px)), s, dest.left, dest.right);
    Span y = MapSpan(h, TruncToInt(centreY - static_cast<double>(py)), s, dest.top, dest.bottom);
    source = CRect(x.sourceLow, y.sourceLow, x.sourceHigh, y.sourceHigh);
    drawn = CRect(x.deviceLow, y.deviceLow, x.deviceHigh, y.deviceHigh);
}

SViewGeometry CPicture::Geometry() const {
    SViewGeometry g;
    g.image = SIZE{m_image.m_rcImage.Width(), m_image.m_rcImage.Height()};
    g.baseScale = m_dBaseScale;
    g.zoom = m_dZoom;
    g.panX = m_nPanX;
    g.panY = m_nPanY;
    return g;
}

void CPicture::SetGeometry(const SViewGeometry& geometry) {
    m_dBaseScale = geometry.baseScale;
    m_dZoom = geometry.zoom;
    m_nPanX = geometry.panX;
    m_nPanY = geometry.panY;
}

void CPicture::ScalePan(const CRect& oldView, const CRect& newView) {
    SViewGeometry g = Geometry();
    g.ResizePan(oldView, newView);
    SetGeometry(g);
}

void CPicture::ClampPan(const CRect& view) {
    SViewGeometry g = Geometry();
    g.ClampPan(view);
    SetGeometry(g);
}

SIZE CPicture::ClampPanStep(SIZE step, const CRect& view) const {
    return Geometry().ClampPanStep(step, view);
}

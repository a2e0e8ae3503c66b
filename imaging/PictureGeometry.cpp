// SPDX-License-Identifier: GPL-3.0-or-later
// Where a picture lands in a drawing rectangle, how its pan stays in range, and the two layout
// rules for fitting and quarter-turning rectangles.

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

int RoundHalfUp(double v) {
    return TruncToInt(v + 0.5);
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

void CPicture::ScalePan(const CRect& oldView, const CRect& newView) {
    if (m_nPanX != 0 && oldView.Width() != 0) {
        m_nPanX = TruncToInt(static_cast<double>(newView.Width()) / oldView.Width() * m_nPanX);
    }
    if (m_nPanY != 0 && oldView.Height() != 0) {
        m_nPanY = TruncToInt(static_cast<double>(newView.Height()) / oldView.Height() * m_nPanY);
    }
}

void CPicture::ClampPan(const CRect& view) {
    if (!(m_dZoom > 1.0)) {
        m_nPanX = 0;
        m_nPanY = 0;
        return;
    }
    double s = m_dBaseScale * m_dZoom;
    int mx = PanLimit(m_image.m_rcImage.Width(), s, view.Width());
    int my = PanLimit(m_image.m_rcImage.Height(), s, view.Height());
    m_nPanX = std::clamp(m_nPanX, -mx, mx);
    m_nPanY = std::clamp(m_nPanY, -my, my);
}

SIZE CPicture::ClampPanStep(SIZE step, const CRect& view) const {
    if (!(m_dZoom > 1.0)) {
        return {0, 0};
    }
    double s = m_dBaseScale * m_dZoom;
    int mx = PanLimit(m_image.m_rcImage.Width(), s, view.Width());
    int my = PanLimit(m_image.m_rcImage.Height(), s, view.Height());
    return {ClampStep(step.cx, m_nPanX, mx), ClampStep(step.cy, m_nPanY, my)};
}

CRect CPicture::AspectFit(const CRect& rect, SIZE size) {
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

CRect CPicture::TurnRect(const CRect& rect) {
    int cx = (rect.left + rect.right) / 2;
    int cy = (rect.top + rect.bottom) / 2;
    int left = cx - rect.Height() / 2;
    int top = cy - rect.Width() / 2;
    return CRect(left, top, left + rect.Height(), top + rect.Width());
}

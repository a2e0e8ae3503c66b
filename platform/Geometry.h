// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Points and sizes beside the rectangle of GdiTypes.h, and the classic free rectangle helpers.

#include "platform/GdiTypes.h"

class CPoint : public POINT {
public:
    constexpr CPoint() : POINT{0, 0} {}
    constexpr CPoint(LONG x0, LONG y0) : POINT{x0, y0} {}
    constexpr CPoint(const POINT& p) : POINT(p) {}
    constexpr bool operator==(const CPoint& o) const { return x == o.x && y == o.y; }
    constexpr CPoint operator-(const CPoint& o) const { return {x - o.x, y - o.y}; }
    constexpr CPoint operator+(const CPoint& o) const { return {x + o.x, y + o.y}; }
};

class CSize : public SIZE {
public:
    constexpr CSize() : SIZE{0, 0} {}
    constexpr CSize(LONG cx0, LONG cy0) : SIZE{cx0, cy0} {}
    constexpr CSize(const SIZE& s) : SIZE(s) {}
    constexpr bool operator==(const CSize& o) const { return cx == o.cx && cy == o.cy; }
};

constexpr void InflateRect(RECT* rc, LONG dx, LONG dy) {
    rc->left -= dx;
    rc->top -= dy;
    rc->right += dx;
    rc->bottom += dy;
}

constexpr CPoint TopLeft(const RECT& rc) {
    return {rc.left, rc.top};
}

// The smallest rectangle holding both; an empty one counts as nothing. False when the result is
// empty.
constexpr bool UnionRect(RECT* out, const RECT& a, const RECT& b) {
    const CRect ra(a), rb(b);
    if (ra.IsRectEmpty()) {
        *out = rb;
    } else if (rb.IsRectEmpty()) {
        *out = ra;
    } else {
        *out = CRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                     std::max(a.bottom, b.bottom));
    }
    return !CRect(*out).IsRectEmpty();
}

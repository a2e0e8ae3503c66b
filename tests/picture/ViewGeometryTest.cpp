// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the view arithmetic: the enlarged fit, the zoom about a point, the pan's range, the
// quarter turn and the print fits.
#include <gtest/gtest.h>

#include "imaging/ViewGeometry.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// The border of 10 leaves 800 x 600 of the 820 x 620 area. For 4000 x 3000 the turned shape
// decides: 600 / 4000 = 0.15, giving 600 x 450 centred on (410, 310), hence (110, 85, 710, 535). A
// 200 x 100 picture keeps its size, as the scale stops at 1.
TEST(FitEnlarged, FitsAsTurnedNeverEnlargesAndKeepsTheScaleOverATurn) {
    struct {
        const char* what;
        CRect view;
        SIZE image;
        CRect fit;
    } cases[] = {
        // Lying the same way as the area: fitted as if turned, so a turn needs no new scale.
        {"landscape in landscape", {0, 0, 820, 620}, {4000, 3000}, {110, 85, 710, 535}},
        {"portrait in landscape", {0, 0, 820, 620}, {3000, 4000}, {185, 10, 635, 610}},
        {"landscape in portrait", {0, 0, 620, 820}, {4000, 3000}, {10, 185, 610, 635}},
        {"square", {0, 0, 820, 620}, {1000, 1000}, {110, 10, 710, 610}},
        {"smaller than the area", {0, 0, 820, 620}, {200, 100}, {310, 260, 510, 360}},
        {"offset area", {100, 50, 920, 670}, {3000, 4000}, {285, 60, 735, 660}},
    };
    for (const auto& c : cases) {
        const CRect fit = FitEnlarged(c.view, 10, c.image);
        EXPECT_EQ(fit, c.fit) << c.what;
        // The same picture turned a quarter: the sides exchange, the scale stays.
        const CRect turned = FitEnlarged(c.view, 10, SIZE{c.image.cy, c.image.cx});
        // The sides are compared crosswise: 4000 x 3000 gives 600 x 450 and its turned twin 450 x
        // 600. A scale chosen from the picture's present position alone would fail here.
        EXPECT_EQ(turned.Width(), fit.Height()) << c.what;
        EXPECT_EQ(turned.Height(), fit.Width()) << c.what;
    }
}

// A picture of 800 x 600 fitted at half size into the area (0, 0, 400, 300), centre (200, 150).
SViewGeometry HalfSize(double zoom, std::int32_t panX, std::int32_t panY) {
    SViewGeometry g;
    g.image = SIZE{800, 600};
    g.baseScale = 0.5;
    g.zoom = zoom;
    g.panX = panX;
    g.panY = panY;
    return g;
}

// The area on screen that Zoom and ClampPan are given. Anchors are in its coordinates, while pans
// count from its centre.
const CRect kPicture(0, 0, 400, 300);

// With d the anchor's distance from the centre, the new pan is d - (d - pan) * factor, rounded and
// then held within half the picture's excess over the area. Anchor 300 has d = 100, so the pan
// becomes 100 - 120 = -20. At the corner d = -200 gives 40, exactly the limit (480 - 400) / 2.
TEST(ViewZoom, KeepsTheAnchorAndTheRange) {
    struct {
        const char* what;
        double zoom;
        std::int32_t panX, panY;
        int step;
        bool withAnchor;
        CPoint anchor;
        bool done;
        double zoomAfter;
        std::int32_t panXAfter, panYAfter;
    } cases[] = {
        {"in about a point right of the centre", 1.0, 0, 0, 1, true, {300, 150}, true, 1.2, -20, 0},
        // 3 - 3 * 1.2 = -0.6: cut towards the centre it would be 0, and the point would creep.
        {"in, rounded to the nearest", 1.0, 0, 0, 1, true, {203, 150}, true, 1.2, -1, 0},
        {"in about the corner reaches the edges", 1.0, 0, 0, 1, true, {0, 0}, true, 1.2, 40, 30},
        {"in about the centre keeps the pan", 1.2, 10, -5, 1, true, {200, 150}, true, 1.44, 12, -6},
        {"out about the corner", 1.44, 40, 30, -1, true, {0, 0}, true, 1.2, 0, 0},
        {"out without a point is clamped", 1.44, 100, -100, -1, false, {}, true, 1.2, 40, -30},
        {"out at the fit is refused", 1.0, 0, 0, -1, true, {0, 0}, false, 1.0, 0, 0},
        {"out at the least zoom is refused", 1.01, 3, 3, -1, false, {}, false, 1.01, 3, 3},
        {"no step", 1.5, 7, 7, 0, true, {0, 0}, false, 1.5, 7, 7},
    };
    for (const auto& c : cases) {
        SViewGeometry g = HalfSize(c.zoom, c.panX, c.panY);
        // Asked before Zoom, which changes the zoom the answer depends on. Step 0 is a separate
        // case: Zoom reports nothing done, yet it does not count as refused.
        EXPECT_EQ(g.RefusesZoom(c.step), !c.done && c.step != 0) << c.what;
        // A null anchor means zooming without a point. A step out that would pass below 1 is
        // refused whole rather than shortened: 1.01 stays 1.01 with its pan untouched.
        EXPECT_EQ(g.Zoom(c.step, c.withAnchor ? &c.anchor : nullptr, kPicture), c.done) << c.what;
        // Compared with a tolerance because the zoom is a product of factors such as 1.2 that have
        // no exact binary form.
        EXPECT_NEAR(g.zoom, c.zoomAfter, 1e-9) << c.what;
        EXPECT_EQ(g.panX, c.panXAfter) << c.what;
        EXPECT_EQ(g.panY, c.panYAfter) << c.what;
    }
}

TEST(ViewZoom, ThePointUnderThePointerStaysWithinHalfAPixel) {
    // Three times the area's size and never zoomed below that, so no step meets the pan's range.
    SViewGeometry start;
    // 40000 * 0.02 * 1.5 = 1200 and 30000 * 0.02 * 1.5 = 900, against an area of 400 x 300. The
    // pan may therefore reach 400 and 300 either way at the start.
    start.image = SIZE{40000, 30000};
    start.baseScale = 0.02;
    start.zoom = 1.5;
    const CPoint anchors[] = {{17, 290}, {203, 151}, {399, 1}, {123, 77}};
    // The running sum is 1, 2, 3, 2, 3, 4, 3, 2, 1. It stays above zero, which keeps the zoom
    // above its starting value; a reordering must preserve that.
    const int steps[] = {1, 1, 1, -1, 1, 1, -1, -1, -1};
    for (const CPoint& anchor : anchors) {
        SViewGeometry g = start;
        const double dx = anchor.x - 200.0;
        const double dy = anchor.y - 150.0;
        for (int step : steps) {
            const double factor = step > 0 ? SViewGeometry::kZoomIn : SViewGeometry::kZoomOut;
            // Where the anchor's picture point lands after the step, from the centre.
            const double wantX = (dx - g.panX) * factor;
            // Taken before the step, since Zoom overwrites the pan. Starting from the already
            // rounded pan makes the half pixel a bound for each step by itself, not for the sum of
            // the steps.
            const double wantY = (dy - g.panY) * factor;
            // The step must have happened for the distances below to mean anything, as a refused
            // one would leave the pan as it was.
            ASSERT_TRUE(g.Zoom(step, &anchor, kPicture));
            EXPECT_LE(std::fabs(dx - g.panX - wantX), 0.5) << anchor.x << "," << anchor.y;
            EXPECT_LE(std::fabs(dy - g.panY - wantY), 0.5) << anchor.x << "," << anchor.y;
        }
    }
}

// The limit on each axis is half of what the picture exceeds the area by, and 0 if it does not.
// The narrow picture is 200 * 0.5 * 2 = 200 wide on 400, so its x pan drops to 0, while its height
// of 600 on 300 still allows 150.
TEST(ViewPan, ClampedToTheEdgesAndNoneWhereThePictureIsSmaller) {
    struct {
        const char* what;
        SIZE image;
        double zoom;
        std::int32_t panX, panY;
        std::int32_t panXAfter, panYAfter;
    } cases[] = {
        // At zoom 2 the picture is 800 x 600 on a 400 x 300 area: 200 and 150 either way.
        {"inside", {800, 600}, 2.0, 150, -100, 150, -100},
        {"beyond the edges", {800, 600}, 2.0, 1000, -1000, 200, -150},
        {"at the edges", {800, 600}, 2.0, -200, 150, -200, 150},
        {"narrower than the area", {200, 600}, 2.0, 50, 500, 0, 150},
        {"at the fit", {800, 600}, 1.0, 50, 50, 0, 0},
        {"from a damaged file",
         {800, 600},
         2.0,
         std::numeric_limits<std::int32_t>::min(),
         std::numeric_limits<std::int32_t>::max(),
         -200,
         150},
    };
    for (const auto& c : cases) {
        SViewGeometry g = HalfSize(c.zoom, c.panX, c.panY);
        g.image = c.image;
        // The extreme values in the last case must be clamped without first negating them, because
        // the least 32-bit integer has no positive counterpart.
        g.ClampPan(kPicture);
        EXPECT_EQ(g.panX, c.panXAfter) << c.what;
        EXPECT_EQ(g.panY, c.panYAfter) << c.what;
    }
}

// A turn by 90 maps the pan (x, y) to (y, -x), so (30, -7) becomes (-7, -30). A turn by -90 maps
// it to (-y, x), giving (7, 30).
TEST(ViewTurn, ThePanTurnsWithThePictureAndTheScaleStays) {
    struct {
        int angle;
        std::int32_t panX, panY;
        std::int32_t panXAfter, panYAfter;
    } cases[] = {
        {90, 30, -7, -7, -30},
        {-90, 30, -7, 7, 30},
        {90, 0, 12, 12, 0},
    };
    for (const auto& c : cases) {
        SViewGeometry g = HalfSize(1.44, c.panX, c.panY);
        g.TurnPan(c.angle);
        EXPECT_EQ(g.panX, c.panXAfter) << c.angle;
        EXPECT_EQ(g.panY, c.panYAfter) << c.angle;
        // Exact comparison is right here: a turn only exchanges pan values and must not recompute
        // the zoom or the scale.
        EXPECT_EQ(g.zoom, 1.44);
        EXPECT_EQ(g.baseScale, 0.5);
        // The opposite turn has to restore the pan, which catches a wrong sign in either
        // direction.
        g.TurnPan(-c.angle);
        EXPECT_EQ(g.panX, c.panX) << "turned back " << c.angle;
        EXPECT_EQ(g.panY, c.panY) << "turned back " << c.angle;
    }
}

// Both fits place the picture alike but store the growth differently. FitPage raises the base
// scale and keeps the zoom; FitCell keeps the base scale and multiplies the zoom, 1.5 * 2.5 =
// 3.75. The pan grows by the whole part of the ratio to the old base scale in the first and of the
// fit in the second: 2.5 / 0.75 = 3.33 gives 3, and a fit of 0.5 gives 0, so the pan vanishes.
TEST(ViewPrint, FitsPageAndCellAndGrowsThePanByTheWholePart) {
    // Half of this grown five times no longer fits 32 bits. The row using it expects the pan to
    // stop at the maximum rather than wrap to a negative value.
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    struct View {
        double base, zoom;
        std::int32_t x, y;
    };
    struct {
        const char* what;
        bool cell;
        CRect box;
        View before;
        CRect placed;
        View after;
    } cases[] = {
        // 400 x 300 on a 1000 x 800 page: 2.5 times, five times the base scale of 0.5.
        {"page",
         false,
         {0, 0, 1000, 800},
         {0.5, 1.5, 10, -4},
         {0, 25, 1000, 775},
         {2.5, 1.5, 50, -20}},
        {"page, 3.33",
         false,
         {0, 0, 1000, 800},
         {0.75, 1.5, 10, -4},
         {0, 25, 1000, 775},
         {2.5, 1.5, 30, -12}},
        {"page, in range",
         false,
         {0, 0, 1000, 800},
         {0.5, 1.5, kMax / 2, -4},
         {0, 25, 1000, 775},
         {2.5, 1.5, kMax, -20}},
        {"cell",
         true,
         {100, 100, 1100, 900},
         {0.5, 1.5, 10, -4},
         {100, 125, 1100, 875},
         {0.5, 3.75, 20, -8}},
        {"small cell",
         true,
         {0, 0, 200, 200},
         {0.5, 1.5, 10, -4},
         {0, 25, 200, 175},
         {0.5, 0.75, 0, 0}},
    };
    for (const auto& c : cases) {
        SViewGeometry g = HalfSize(c.before.zoom, c.before.x, c.before.y);
        g.image = SIZE{400, 300};
        g.baseScale = c.before.base;
        // The call returns the placed rectangle and also updates g, so the checks below read what
        // it left behind.
        EXPECT_EQ(c.cell ? g.FitCell(c.box) : g.FitPage(c.box), c.placed) << c.what;
        EXPECT_DOUBLE_EQ(g.baseScale, c.after.base) << c.what;
        EXPECT_DOUBLE_EQ(g.zoom, c.after.zoom) << c.what;
        EXPECT_EQ(g.panX, c.after.x) << c.what;
        EXPECT_EQ(g.panY, c.after.y) << c.what;
    }
}

} // namespace

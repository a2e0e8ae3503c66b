// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of a picture's geometry: draw rectangles, aspect fit, turned rectangles and the pan.
#include <gtest/gtest.h>

#include "imaging/Picture.h"

namespace {

// A picture whose image rectangle is w x h (no pixels are needed for the geometry).
void SizeImage(CPicture& picture, int w, int h) {
    picture.m_image.m_rcImage = CRect(0, 0, w, h);
    picture.m_image.m_rcAlloc = picture.m_image.m_rcImage;
}

TEST(ComputeDrawRects, MapsSourceAndDevice) {
    struct {
        int w, h;
        double zoom, baseScale;
        int panX, panY;
        CRect dest, drawn, source;
    } cases[] = {
        // Larger than the destination: the centre part is shown over the whole destination.
        {400, 300, 1.0, 1.0, 0, 0, {0, 0, 200, 200}, {0, 0, 200, 200}, {100, 50, 300, 250}},
        // Smaller: the whole picture, centred.
        {400, 300, 1.0, 1.0, 0, 0, {0, 0, 1000, 1000}, {300, 350, 700, 650}, {0, 0, 400, 300}},
        // Scaled to fit at half size into an offset destination.
        {400, 300, 1.0, 0.5, 0, 0, {10, 20, 210, 170}, {10, 20, 210, 170}, {0, 0, 400, 300}},
        // Panned right by 40 device pixels at scale 2 shows the part 20 image pixels left.
        {400, 300, 2.0, 1.0, 40, 0, {0, 0, 200, 200}, {0, 0, 200, 200}, {130, 100, 230, 200}},
        // A pan against the edge clips the picture; the device span shrinks with it.
        {400, 300, 1.0, 1.0, 150, 0, {0, 0, 200, 200}, {50, 0, 200, 200}, {0, 50, 150, 250}},
        // A pan far beyond the picture (damaged data) shows nothing, never a reversed span.
        {400,
         300,
         1.0,
         1.0,
         -100000,
         0,
         {0, 0, 200, 200},
         {-99700, 0, -99700, 200},
         {400, 50, 400, 250}},
        // No scale: nothing is shown, at the centre.
        {400, 300, 1.0, 0.0, 0, 0, {0, 0, 200, 100}, {100, 50, 100, 50}, {200, 150, 200, 150}},
    };
    for (const auto& c : cases) {
        CPicture picture;
        SizeImage(picture, c.w, c.h);
        picture.m_dZoom = c.zoom;
        picture.m_dBaseScale = c.baseScale;
        picture.m_nPanX = c.panX;
        picture.m_nPanY = c.panY;
        CRect drawn, source;
        picture.ComputeDrawRects(c.dest, drawn, source);
        EXPECT_EQ(drawn, c.drawn) << "pan " << c.panX << " scale " << c.baseScale * c.zoom;
        EXPECT_EQ(source, c.source) << "pan " << c.panX << " scale " << c.baseScale * c.zoom;
    }
}

TEST(AspectFit, Table) {
    struct {
        CRect box;
        SIZE size;
        CRect fit;
    } cases[] = {
        {{0, 0, 300, 300}, {640, 480}, {0, 0, 300, 225}},
        {{0, 0, 300, 300}, {480, 640}, {0, 0, 225, 300}},
        {{0, 0, 300, 200}, {100, 100}, {0, 0, 200, 200}},
        // Wide picture in a flat box: the height limits, then the width follows.
        {{10, 20, 310, 120}, {640, 480}, {10, 20, 143, 120}},
        // Tall picture in a narrow box.
        {{0, 0, 100, 300}, {480, 640}, {0, 0, 100, 133}},
        {{0, 0, 300, 300}, {0, 480}, {0, 0, 0, 0}},
        {{5, 5, 5, 50}, {640, 480}, {5, 5, 5, 5}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CPicture::AspectFit(c.box, c.size), c.fit)
            << c.size.cx << "x" << c.size.cy << " in " << c.box.Width() << "x" << c.box.Height();
    }
}

TEST(TurnRect, SameCentreSidesExchanged) {
    EXPECT_EQ(CPicture::TurnRect({0, 0, 40, 20}), CRect(10, -10, 30, 30));
    EXPECT_EQ(CPicture::TurnRect({10, 10, 110, 60}), CRect(35, -15, 85, 85));
    EXPECT_EQ(CPicture::TurnRect(CPicture::TurnRect({0, 0, 40, 20})), CRect(0, 0, 40, 20));
}

TEST(ScalePan, FollowsTheViewSize) {
    CPicture picture;
    picture.m_nPanX = 30;
    picture.m_nPanY = -21;
    picture.ScalePan({0, 0, 300, 200}, {0, 0, 200, 100});
    EXPECT_EQ(picture.m_nPanX, 20);
    EXPECT_EQ(picture.m_nPanY, -10); // -10.5 truncated toward zero
    // A view of no width leaves the pan as it is.
    picture.ScalePan({0, 0, 0, 0}, {0, 0, 200, 100});
    EXPECT_EQ(picture.m_nPanX, 20);
}

TEST(ClampPan, KeepsThePanInRange) {
    CPicture picture;
    SizeImage(picture, 400, 300);
    picture.m_nPanX = 50;
    picture.m_nPanY = -7;
    picture.ClampPan({0, 0, 400, 300});
    EXPECT_EQ(picture.m_nPanX, 0) << "zoom 1.0 resets the pan";
    EXPECT_EQ(picture.m_nPanY, 0);

    // Zoom 2: 800 x 600 drawn in 400 x 400, so x may go 200 either way and y 100.
    picture.m_dZoom = 2.0;
    struct {
        int panX, panY, wantX, wantY;
    } cases[] = {{250, 90, 200, 90}, {-250, -150, -200, -100}, {5, -5, 5, -5}};
    for (const auto& c : cases) {
        picture.m_nPanX = c.panX;
        picture.m_nPanY = c.panY;
        picture.ClampPan({0, 0, 400, 400});
        EXPECT_EQ(picture.m_nPanX, c.wantX);
        EXPECT_EQ(picture.m_nPanY, c.wantY);
    }
    // An axis on which the zoomed picture is still smaller than the view is not pannable.
    picture.m_nPanY = 30;
    picture.ClampPan({0, 0, 400, 1000});
    EXPECT_EQ(picture.m_nPanY, 0);
}

TEST(ClampPanStep, NeverPushesFurtherOut) {
    CPicture picture;
    SizeImage(picture, 400, 300);
    const CRect view(0, 0, 400, 400); // limits at zoom 2: x 200, y 100
    EXPECT_EQ(picture.ClampPanStep({30, 30}, view).cx, 0) << "zoom 1.0 refuses every step";

    picture.m_dZoom = 2.0;
    struct {
        int panX, panY;
        SIZE step, allowed;
    } cases[] = {
        {0, 0, {30, -40}, {30, -40}},
        {190, 0, {30, 0}, {10, 0}},       // stops at the limit
        {190, 95, {-30, 10}, {-30, 5}},   // back toward the range always allowed
        {250, 0, {10, 0}, {0, 0}},        // already beyond: no further
        {250, 0, {-500, 0}, {-450, 0}},   // back, but no further than the other limit
        {-250, -150, {-10, -10}, {0, 0}}, // beyond on the other side
        {-250, -150, {20, 300}, {20, 250}},
        {2147483647, -2147483647 - 1, {-5, 5}, {-5, 5}}, // a damaged pan, back toward the range
    };
    for (const auto& c : cases) {
        picture.m_nPanX = c.panX;
        picture.m_nPanY = c.panY;
        SIZE got = picture.ClampPanStep(c.step, view);
        EXPECT_EQ(got.cx, c.allowed.cx) << "pan " << c.panX << " step " << c.step.cx;
        EXPECT_EQ(got.cy, c.allowed.cy) << "pan " << c.panY << " step " << c.step.cy;
    }
    // On an axis where the picture is smaller than the view, a drag moves nothing.
    picture.m_nPanX = picture.m_nPanY = 0;
    SIZE got = picture.ClampPanStep({25, 25}, {0, 0, 400, 1000});
    EXPECT_EQ(got.cx, 25);
    EXPECT_EQ(got.cy, 0);
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on a display scaled by 2: its backing image has the device's pixels, edges
// fall on them without blending, and pictures are sampled for every device pixel.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include "app/ViewerDlg.h"
#include "platform/DibDraw.h"
#include "platform/Gdi.h"
#include "platform/TestSeams.h"
#include "support/FixtureDisk.h"
#include "support/ViewerDlgPeer.h"
#include "support/ViewerRun.h"

namespace {

// The scale must be set before the window system starts, which the shared test main does after
// static initialisation.
const bool kScaled = [] { return setenv("QT_SCALE_FACTOR", "2", 1) == 0; }();
constexpr int kRatio = 2;

using ScaledDisplay = ViewerTestBase;

TEST_F(ScaledDisplay, BackingImageHasTheDevicePixels) {
    ASSERT_TRUE(kScaled);
    CFixtureDisk disk;
    disk.Roll(1, 2);
    RunViewer(disk, [](CViewerDlg& dlg) {
        CRect client;
        dlg.GetClientRect(&client);
        ASSERT_GT(client.Width(), 0);
        const SIZE backing = TestBackingSize(&dlg);
        EXPECT_EQ(backing.cx, client.Width() * kRatio);
        EXPECT_EQ(backing.cy, client.Height() * kRatio);
    });
}

// Device pixels along a line across a box edge: each logical pixel's device pixels share one
// colour (nothing interpolated), and the edge lies on the logical pixel boundary.
void ExpectSharpEdge(CViewerDlg& dlg, CPoint outside, CPoint inside, bool horizontal) {
    std::set<COLORREF> colours;
    for (int k = -2; k <= 2; ++k) {
        const CPoint at =
            horizontal ? CPoint(inside.x + k, inside.y) : CPoint(inside.x, inside.y + k);
        const COLORREF logical = TestGetPixel(&dlg, at.x, at.y);
        colours.insert(logical);
        for (int d = 0; d < kRatio; ++d) {
            const int dx = at.x * kRatio + (horizontal ? d : 0);
            const int dy = at.y * kRatio + (horizontal ? 0 : d);
            EXPECT_EQ(TestGetDevicePixel(&dlg, dx, dy), logical)
                << "device pixel " << dx << "," << dy << " of logical " << at.x << "," << at.y;
        }
    }
    EXPECT_NE(TestGetPixel(&dlg, outside.x, outside.y), TestGetPixel(&dlg, inside.x, inside.y));
    EXPECT_GE(colours.size(), 2u);
}

TEST_F(ScaledDisplay, GridBoxEdgesAreSharp) {
    CFixtureDisk disk;
    disk.Roll(1, 3);
    RunViewer(disk, [](CViewerDlg& dlg) {
        ASSERT_GE(Peer(dlg).m_cellRects.size(), 2u);
        const CRect box = Peer(dlg).m_cellRects[1]; // not the selected one
        CRect rounded = box;
        InflateRect(&rounded, box.Width() / 15, box.Width() / 15);
        const int midY = (box.top + box.bottom) / 2, midX = (box.left + box.right) / 2;
        // The outline's first pixel is the box's left and top edge; black lies outside.
        ExpectSharpEdge(dlg, {rounded.left - 1, midY}, {rounded.left, midY}, true);
        ExpectSharpEdge(dlg, {midX, rounded.top - 1}, {midX, rounded.top}, false);
    });
}

TEST_F(ScaledDisplay, PicturesAreSampledForEveryDevicePixel) {
    CFixtureDisk disk;
    disk.Roll(1, 1);
    RunViewer(disk, [](CViewerDlg& dlg) {
        // Two source pixels, red and blue, stretched onto one logical pixel: the device's two
        // columns show both, where a logical-size image could show only one.
        BITMAPINFOHEADER info{};
        info.biSize = sizeof info;
        info.biWidth = 2;
        info.biHeight = -1;
        info.biPlanes = 1;
        info.biBitCount = 24;
        info.biCompression = BI_RGB;
        const std::vector<std::uint8_t> bits = {0, 0, 255, 255, 0, 0, 0, 0}; // red, blue
        CClientDC dc(&dlg);
        ASSERT_EQ(
            StretchDIBits(dc, 5, 7, 1, 1, 0, 0, 2, 1, bits.data(), &info, DIB_RGB_COLORS, SRCCOPY),
            1);
        for (int dy = 7 * kRatio; dy < 8 * kRatio; ++dy) {
            EXPECT_EQ(TestGetDevicePixel(&dlg, 5 * kRatio, dy), RGB(255, 0, 0));
            EXPECT_EQ(TestGetDevicePixel(&dlg, 5 * kRatio + 1, dy), RGB(0, 0, 255));
        }
    });
}

} // namespace

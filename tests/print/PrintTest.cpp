// SPDX-License-Identifier: GPL-3.0-or-later
// The "Print" command end to end: the print dialog answered by its test seam, the page printed
// into a PDF file and read back as a user would see it on paper.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "PdfPages.h"
#include "app/ViewerDlg.h"
#include "platform/DibDraw.h"
#include "platform/MessageBox.h"
#include "platform/Printing.h"
#include "platform/System.h"
#include "platform/TestSeams.h"
#include "resources/Resources.h"
#include "support/ExifBlock.h"
#include "support/FixtureDisk.h"
#include "support/TempFolder.h"
#include "support/TestPictures.h"
#include "support/ViewerDlgPeer.h"
#include "support/ViewerHarness.h"

namespace {

// The test page: 8 x 11 inches at 600 dots per inch without margins, 4800 x 6600 device pixels
// upright; read back at 72 dots per inch, one raster pixel per 8.33 device pixels.
constexpr int kRasterDpi = 72;
constexpr double kToRaster = 72.0 / 600.0;

PrintDialogAnswer PdfAnswer(PrintChoice choice, const std::string& strFile, bool bUpright = true) {
    PrintDialogAnswer answer;
    answer.choice = choice;
    answer.strOutputFile = strFile;
    answer.dPageWidth = bUpright ? 576 : 792;
    answer.dPageHeight = bUpright ? 792 : 576;
    answer.nDpi = 600;
    return answer;
}

// A device rectangle of the page in raster pixels.
Extent ToRaster(int left, int top, int right, int bottom) {
    auto r = [](int v) { return static_cast<int>(std::lround(v * kToRaster)); };
    return {r(left), r(top), r(right), r(bottom)};
}

void ClickThumbnail(CViewerDlg& dlg, int i, bool bDouble = false) {
    const CRect& cell = Peer(dlg).m_cellRects[static_cast<std::size_t>(i)];
    const POINT centre{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
    if (bDouble) {
        TestDoubleClick(&dlg, centre);
    } else {
        TestClick(&dlg, centre);
    }
    dlg.UpdateWindow();
}

void Print(CViewerDlg& dlg, const PrintDialogAnswer& answer) {
    ScriptPrintDialogs({answer});
    ClickButton(dlg, IDC_PRINT);
}

std::vector<std::string> CallNames() {
    std::vector<std::string> names;
    for (const PrinterCall& call : RecordedPrinterCalls()) {
        names.push_back(call.strName);
    }
    return names;
}

::testing::AssertionResult NearExtent(const Extent& got, const Extent& want, int slack = 2) {
    if (std::abs(got.left - want.left) <= slack && std::abs(got.top - want.top) <= slack &&
        std::abs(got.right - want.right) <= slack && std::abs(got.bottom - want.bottom) <= slack) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "printed (" << got.left << ", " << got.top << ", " << got.right << ", " << got.bottom
           << "), expected (" << want.left << ", " << want.top << ", " << want.right << ", "
           << want.bottom << ")";
}

// A roll of a wide and a tall picture, with full-size twins of 1600 x 1200 and 1200 x 1600.
void WideAndTall(CFixtureDisk& disk) {
    disk.Picture("Images/Roll1/LoRes/Pic01.jpg", 160, 120, 1)
        .Picture("Images/Roll1/HiRes/Pic01.jpg", 1600, 1200, 1)
        .Picture("Images/Roll1/LoRes/Pic02.jpg", 120, 160, 2)
        .Picture("Images/Roll1/HiRes/Pic02.jpg", 1200, 1600, 2);
}

// The first position from `from` towards `to` (exclusive) where `at` reads `want`, or -1.
int FirstPositionOf(const std::function<Rgb(int)>& at, int from, int to, Rgb want) {
    const int step = from <= to ? 1 : -1;
    for (int v = from; v != to; v += step) {
        if (ColorNear(at(v), want)) {
            return v;
        }
    }
    return -1;
}

// Every fourth pixel of a rectangle of the window, as the screen shows it.
std::vector<COLORREF> Pixels(CViewerDlg& dlg, const CRect& rc) {
    std::vector<COLORREF> pixels;
    for (int y = rc.top; y < rc.bottom; y += 4) {
        for (int x = rc.left; x < rc.right; x += 4) {
            pixels.push_back(TestGetPixel(&dlg, x, y));
        }
    }
    return pixels;
}

class PrintTest : public ViewerTestBase {
protected:
    void TearDown() override {
        StopScriptingPrintDialogs();
        FailPrinterCallForTest("");
        ViewerTestBase::TearDown();
    }
    std::string Pdf() const { return m_out / "print.pdf"; }
    CTempFolder m_out;
};

// The current picture fitted to an upright page and centred on it, whole and unturned, under
// its own job name.
TEST_F(PrintTest, CurrentPictureFillsThePageCentred) {
    struct Case {
        int nPicture;
        const char* name;
        Extent device; // on the 4800 x 6600 page
    };
    const Case cases[] = {
        {0, "Pic01.jpg", {0, 1500, 4800, 5100}},
        {1, "Pic02.jpg", {0, 100, 4800, 6500}},
    };
    CFixtureDisk disk;
    WideAndTall(disk);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(Pdf());
        RunViewer(disk, [&](CViewerDlg& dlg) {
            ClickThumbnail(dlg, c.nPicture);
            ASSERT_EQ(Peer(dlg).m_nCurPicture, c.nPicture);
            Print(dlg, PdfAnswer(PrintChoice::Selection, Pdf()));
        });
        EXPECT_EQ(PdfInfoField(Pdf(), "Pages"), "1");
        EXPECT_EQ(PdfInfoField(Pdf(), "Title"), std::string("Quillet Print: ") + c.name);
        PdfRaster page;
        ASSERT_TRUE(RasterisePdf(Pdf(), kRasterDpi, page));
        ASSERT_EQ(page.width, 576);
        ASSERT_EQ(page.height, 792);
        const Extent want = ToRaster(c.device.left, c.device.top, c.device.right, c.device.bottom);
        const Extent ink = InkExtent(page);
        EXPECT_TRUE(NearExtent(ink, want));
        EXPECT_TRUE(QuadrantsMatch(page.Sampler(), want.left, want.top, want.right - want.left,
                                   want.bottom - want.top));
        EXPECT_EQ(MarkerAt(page.Sampler(), want.left, want.top, want.right - want.left,
                           want.bottom - want.top),
                  c.nPicture + 1);
        // The page was built under the wait cursor, one document of one page.
        const std::vector<std::string> expected{"StartDoc", "StartPage", "EndPage", "EndDoc"};
        EXPECT_EQ(CallNames(), expected);
        for (const PrinterCall& call : RecordedPrinterCalls()) {
            EXPECT_TRUE(call.bWaitCursor) << call.strName;
            EXPECT_EQ(call.strDocName, std::string("Quillet Print: ") + c.name);
        }
    }
}

// A photograph stored on its side with an EXIF tag prints upright, as the screen shows it, from
// the full-colour picture and from the fresh copy an 8-bit display prints.
TEST_F(PrintTest, ATaggedPicturePrintsUpright) {
    CFixtureDisk disk;
    disk.File("Images/Roll1/LoRes/Pic01.jpg", EncodeTaggedJpeg(160, 120, 6, 1))
        .File("Images/Roll1/HiRes/Pic01.jpg", EncodeTaggedJpeg(1600, 1200, 6, 1));
    const Extent want = ToRaster(0, 100, 4800, 6500); // 1200 x 1600 fitted to the page
    for (int depth : {0, 8}) {
        SCOPED_TRACE(depth);
        std::filesystem::remove(Pdf());
        ForceDisplayDepth(depth);
        RunViewer(disk, [&](CViewerDlg& dlg) {
            ClickThumbnail(dlg, 0);
            Print(dlg, PdfAnswer(PrintChoice::Selection, Pdf()));
        });
        PdfRaster page;
        ASSERT_TRUE(RasterisePdf(Pdf(), kRasterDpi, page));
        EXPECT_TRUE(NearExtent(InkExtent(page), want));
        EXPECT_TRUE(QuadrantsMatch(page.Sampler(), want.left, want.top, want.right - want.left,
                                   want.bottom - want.top, Turn::Right));
    }
}

// The enlarged picture turned, zoomed and panned into its top-left corner prints as the screen
// shows it, and the screen shows it the same way after printing.
TEST_F(PrintTest, TurnZoomAndPanPrintAsOnScreen) {
    CFixtureDisk disk;
    WideAndTall(disk);
    const Rgb corner = QuadrantColors(Turn::Right).topLeft;
    const double fractions[] = {1.0 / 6, 0.5, 5.0 / 6};
    RunViewer(disk, [&](CViewerDlg& dlg) {
        ClickThumbnail(dlg, 0, true);
        ASSERT_EQ(Peer(dlg).m_nViewMode, ViewMode::Enlarged);
        ClickButton(dlg, IDC_ROTATE_RIGHT);
        for (int i = 0; i < 6; ++i) {
            ClickButton(dlg, IDC_ZOOM_IN);
        }
        const SIZE step =
            Peer(dlg).m_viewPicture.ClampPanStep({1 << 20, 1 << 20}, Peer(dlg).m_rcPicture);
        dlg.ApplyViewChange(0, 0, step.cx, step.cy);
        dlg.UpdateWindow();

        const CRect shown = Peer(dlg).m_rcPicture;
        auto screen = [&] {
            std::vector<Rgb> colours;
            for (double fy : fractions) {
                for (double fx : fractions) {
                    colours.push_back(
                        ToRgb(TestGetPixel(&dlg, shown.left + static_cast<int>(shown.Width() * fx),
                                           shown.top + static_cast<int>(shown.Height() * fy))));
                }
            }
            return colours;
        };
        const std::vector<Rgb> before = screen();
        for (const Rgb& c : before) {
            ASSERT_TRUE(ColorNear(c, corner)) << c; // the screen shows the turned corner
        }
        const CPicture& view = Peer(dlg).m_viewPicture;
        const double dZoom = view.m_dZoom, dBase = view.m_dBaseScale;
        const int nPanX = view.m_nPanX, nPanY = view.m_nPanY;
        const COLORREF crBackground = view.m_crBackground;

        Print(dlg, PdfAnswer(PrintChoice::Selection, Pdf()));

        EXPECT_EQ(view.m_dZoom, dZoom);
        EXPECT_EQ(view.m_dBaseScale, dBase);
        EXPECT_EQ(view.m_nPanX, nPanX);
        EXPECT_EQ(view.m_nPanY, nPanY);
        EXPECT_EQ(view.m_crBackground, crBackground);
        dlg.Invalidate();
        dlg.UpdateWindow();
        EXPECT_EQ(screen(), before);
    });
    PdfRaster page;
    ASSERT_TRUE(RasterisePdf(Pdf(), kRasterDpi, page));
    // Turned, the picture is held 1200 x 1600: it fills the page's width.
    const Extent rect = ToRaster(0, 100, 4800, 6500);
    EXPECT_TRUE(NearExtent(InkExtent(page), rect));
    for (double fy : fractions) {
        for (double fx : fractions) {
            const int x = rect.left + static_cast<int>((rect.right - rect.left) * fx);
            const int y = rect.top + static_cast<int>((rect.bottom - rect.top) * fy);
            EXPECT_TRUE(ColorNear(page.At(x, y), corner))
                << x << ", " << y << ": " << page.At(x, y);
        }
    }
}

// Printing while the slide show runs stops the show for good and prints the picture it showed.
TEST_F(PrintTest, PrintingStopsARunningShow) {
    CFixtureDisk disk;
    disk.Roll(1, 3);
    RunViewer(disk, [&](CViewerDlg& dlg) {
        ClickButton(dlg, IDC_PLAY);
        ASSERT_TRUE(Peer(dlg).m_bSlideShow);
        const int nShown = Peer(dlg).m_nCurPicture;
        Print(dlg, PdfAnswer(PrintChoice::Selection, Pdf()));
        EXPECT_FALSE(Peer(dlg).m_bSlideShow);
        for (const ArmedTimer& timer : ArmedTimers()) {
            EXPECT_FALSE(timer.wnd == &dlg && timer.id == 2);
        }
        EXPECT_EQ(Peer(dlg).m_nCurPicture, nShown);
        EXPECT_EQ(PdfInfoField(Pdf(), "Title"),
                  "Quillet Print: " + CFixtureDisk::PictureName(nShown + 1));
    });
}

// On a display of 256 colours the print comes from a fresh full-colour decode: a flat area of
// the picture prints flat, where the screen's copy is dithered to the palette.
TEST_F(PrintTest, EightBitDisplayPrintsFullColour) {
    CFixtureDisk disk;
    WideAndTall(disk);
    ForceDisplayDepth(8);
    RunViewer(disk, [&](CViewerDlg& dlg) {
        ASSERT_FALSE(Peer(dlg).m_bTrueColorDisplay);
        ClickThumbnail(dlg, 0, true);
        Print(dlg, PdfAnswer(PrintChoice::Selection, Pdf()));
    });
    // 600 dots per inch: each picture pixel is three raster pixels wide. The middle of the
    // top-left quadrant lies at (1200, 2400) on the page.
    PdfRaster part;
    ASSERT_TRUE(RasterisePdfPart(Pdf(), 600, 1170, 2370, 60, 60, part));
    for (int y = 0; y < part.height; ++y) {
        for (int x = 0; x < part.width; ++x) {
            ASSERT_TRUE(ColorNear(part.At(x, y), kTopLeftColor, 6))
                << x << ", " << y << ": " << part.At(x, y);
        }
    }
}

// The index print of a landscape view area: on an upright page the sheet turns a quarter, the
// first picture in the page's bottom-left corner, the roll running up the page and its rows to
// the right; on a wide page it lies as on screen. A square view area is not landscape: its
// sheet lies upright on an upright page. Hidden pictures print; an unreadable one leaves its
// square blank.
TEST_F(PrintTest, IndexPrintLaysTheRollOutLikeTheGrid) {
    struct Cell {
        int nPicture; // 1-based roll position
        Extent device;
    };
    struct Case {
        const char* name;
        bool bUpright;
        int nDepth; // of the display: 8 draws the thumbnails through the palette
        SIZE view;
        Turn turn;
        std::vector<Cell> cells;
        Extent first; // the first picture, 96 x 64, fitted into its square
        Extent third; // the unreadable picture's square
    };
    const Case cases[] = {
        {"upright page, turned sheet",
         true,
         24,
         {600, 400},
         Turn::Left,
         {{1, {189, 5827, 910, 6548}},
          {2, {189, 5002, 910, 5723}},
          {8, {189, 52, 910, 773}},
          {9, {1014, 5827, 1735, 6548}},
          {36, {3489, 3352, 4210, 4073}}},
         {189 + 120, 5827, 910 - 120, 6548},
         {189, 4177, 910, 4898}},
        {"wide page",
         false,
         24,
         {600, 400},
         Turn::None,
         {{1, {52, 389, 773, 1110}},
          {2, {877, 389, 1598, 1110}},
          {8, {5827, 389, 6548, 1110}},
          {9, {52, 1214, 773, 1935}},
          {36, {2527, 3689, 3248, 4410}}},
         {52, 389 + 120, 773, 1110 - 120},
         {1702, 389, 2423, 1110}},
        {"upright page, 8-bit display",
         true,
         8,
         {600, 400},
         Turn::Left,
         {{1, {189, 5827, 910, 6548}}, {2, {189, 5002, 910, 5723}}, {9, {1014, 5827, 1735, 6548}}},
         {189 + 120, 5827, 910 - 120, 6548},
         {189, 4177, 910, 4898}},
        {"upright page, square view area",
         true,
         24,
         {600, 600},
         Turn::None,
         {{1, {50, 950, 750, 1650}},
          {2, {850, 950, 1550, 1650}},
          {7, {50, 1750, 750, 2450}},
          {35, {3250, 4950, 3950, 5650}}},
         {50, 950 + 117, 750, 1650 - 117},
         {1650, 950, 2350, 1650}},
    };
    CFixtureDisk disk;
    disk.Roll(1, 36, CFixtureDisk::kLoRes)
        .ImgData("[Roll1]\r\nPic02.jpg=0,0,0,0,0,0,0,0;100;0,0;1\r\n")
        .File("Images/Roll1/LoRes/Pic03.jpg", "not a picture");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(Pdf());
        ForceDisplayDepth(c.nDepth);
        RunViewer(disk, [&](CViewerDlg& dlg) {
            ASSERT_EQ(dlg.RollPictureCount(), 36);
            ASSERT_TRUE(Peer(dlg).m_pictures[1].m_bHidden);
            const CRect view = Peer(dlg).m_rcView;
            Peer(dlg).m_rcView =
                CRect(view.left, view.top, view.left + c.view.cx, view.top + c.view.cy);
            Print(dlg, PdfAnswer(PrintChoice::AllPages, Pdf(), c.bUpright));
            Peer(dlg).m_rcView = view;
        });
        EXPECT_EQ(PdfInfoField(Pdf(), "Title"), "Index Print");
        EXPECT_EQ(PdfInfoField(Pdf(), "Pages"), "1");
        PdfRaster page;
        ASSERT_TRUE(RasterisePdf(Pdf(), kRasterDpi, page));
        for (const Cell& cell : c.cells) {
            SCOPED_TRACE(cell.nPicture);
            const Extent box =
                ToRaster(cell.device.left, cell.device.top, cell.device.right, cell.device.bottom);
            EXPECT_EQ(MarkerAt(page.Sampler(), box.left, box.top, box.right - box.left,
                               box.bottom - box.top),
                      (cell.nPicture - 1) % 12 + 1);
        }
        // The first picture shows its quadrants turned with the sheet.
        const Extent first = ToRaster(c.first.left, c.first.top, c.first.right, c.first.bottom);
        EXPECT_TRUE(QuadrantsMatch(page.Sampler(), first.left, first.top, first.right - first.left,
                                   first.bottom - first.top, c.turn));
        const Extent third = ToRaster(c.third.left, c.third.top, c.third.right, c.third.bottom);
        for (int y = third.top; y < third.bottom; y += 4) {
            for (int x = third.left; x < third.right; x += 4) {
                ASSERT_EQ(page.At(x, y), (Rgb{255, 255, 255})) << x << ", " << y;
            }
        }
    }
}

// Cancelling the dialog, or a range of page numbers (which the dialog does not offer), prints
// nothing. The dialog is asked with the selection preselected and page numbers off.
TEST_F(PrintTest, DialogChoicesThatPrintNothing) {
    CFixtureDisk disk;
    disk.Roll(1, 2);
    for (PrintChoice choice : {PrintChoice::Cancel, PrintChoice::PageNumbers}) {
        SCOPED_TRACE(static_cast<int>(choice));
        RunViewer(disk, [&](CViewerDlg& dlg) { Print(dlg, PdfAnswer(choice, Pdf())); });
        ASSERT_EQ(RecordedPrintDialogFlags().size(), 1u);
        const DWORD flags = RecordedPrintDialogFlags()[0];
        EXPECT_NE(flags & PD_SELECTION, 0u);
        EXPECT_NE(flags & PD_NOPAGENUMS, 0u);
        EXPECT_TRUE(RecordedPrinterCalls().empty());
        EXPECT_FALSE(std::filesystem::exists(Pdf()));
        EXPECT_TRUE(RecordedMessageBoxes().empty());
    }
}

// A document or page that cannot be started, or a finished job the print system refuses (a queue
// that rejects jobs, a scheduler that stopped while the dialog was open), is reported with the
// call's name and the reason under the stop icon; after a failed StartDoc nothing else reaches
// the printer.
TEST_F(PrintTest, PrinterErrors) {
    constexpr const char* kRefused = "The printer or class is not accepting jobs.";
    struct Case {
        const char* name;
        PrintChoice choice;
        const char* failing; // the call made to fail; empty: the PDF's folder is missing
        std::string message;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"picture, StartDoc",
         PrintChoice::Selection,
         "",
         "Printer error: Document function StartDoc failed.\nNo such file or directory",
         {"StartDoc"}},
        {"index, StartDoc",
         PrintChoice::AllPages,
         "",
         "Printer error: Document function StartDoc failed.\nNo such file or directory",
         {"StartDoc"}},
        {"picture, StartPage",
         PrintChoice::Selection,
         "StartPage",
         "Printer error: Document function StartPage failed.\nInput/output error",
         {"StartDoc", "StartPage", "EndDoc"}},
        {"picture, refused job",
         PrintChoice::Selection,
         "EndDoc",
         std::string("Printer error: Document function EndDoc failed.\n") + kRefused,
         {"StartDoc", "StartPage", "EndPage", "EndDoc"}},
        {"index, refused job",
         PrintChoice::AllPages,
         "EndDoc",
         std::string("Printer error: Document function EndDoc failed.\n") + kRefused,
         {"StartDoc", "StartPage", "EndPage", "EndDoc"}},
    };
    CFixtureDisk disk;
    disk.Roll(1, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptMessageBoxes({});
        FailPrinterCallForTest(c.failing, kRefused);
        const std::string file = *c.failing == '\0' ? m_out / "missing/print.pdf" : Pdf();
        RunViewer(disk, [&](CViewerDlg& dlg) { Print(dlg, PdfAnswer(c.choice, file)); });
        EXPECT_EQ(CallNames(), c.calls);
        ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
        EXPECT_EQ(RecordedMessageBoxes()[0].text, c.message);
        EXPECT_EQ(RecordedMessageBoxes()[0].icon, MbIcon::Stop);
        EXPECT_EQ(RecordedMessageBoxes()[0].buttons, MbButtons::Ok);
    }
}

// An index print on an upright page turns each picture a quarter to print it: afterwards the
// grid draws a turned picture as it did before.
TEST_F(PrintTest, IndexPrintLeavesTheGridAsItWas) {
    CFixtureDisk disk;
    disk.Roll(1, 2, CFixtureDisk::kLoRes)
        .ImgData("[Roll1]\r\nPic01.jpg=0,0,0,0,0,0,90,0;100;0,0;0\r\n");
    RunViewer(disk, [&](CViewerDlg& dlg) {
        ASSERT_GT(Peer(dlg).m_rcView.Width(),
                  Peer(dlg).m_rcView.Height()); // the sheet turns on the page
        ASSERT_EQ(Peer(dlg).m_pictures[0].m_nRotation, 90);
        const CRect cells[] = {Peer(dlg).m_cellRects[0], Peer(dlg).m_cellRects[1]};
        std::vector<std::vector<COLORREF>> before;
        for (const CRect& cell : cells) {
            before.push_back(Pixels(dlg, cell));
        }
        Print(dlg, PdfAnswer(PrintChoice::AllPages, Pdf()));
        dlg.Invalidate();
        dlg.UpdateWindow();
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(Pixels(dlg, cells[i]), before[i]) << "picture " << i + 1;
        }
        EXPECT_EQ(Peer(dlg).m_pictures[0].m_nRotation, 90);
    });
    EXPECT_EQ(PdfInfoField(Pdf(), "Pages"), "1");
}

// A thumbnail zoomed and panned downwards prints the same part of its picture: the boundary
// between the top and the bottom quadrants lies as far down the printed picture as down the
// thumbnail.
TEST_F(PrintTest, IndexPrintShowsThePartTheThumbnailShows) {
    CFixtureDisk disk;
    disk.Roll(1, 1, CFixtureDisk::kLoRes)
        .ImgData("[Roll1]\r\nPic01.jpg=0,0,0,0,0,0,0,0;200;0,12;0\r\n");
    double dShown = 0;
    RunViewer(disk, [&](CViewerDlg& dlg) {
        const CRect rc = ThumbnailImageRect(dlg, 0);
        // An eighth in: the middle box of the zoomed picture starts further in.
        const int x = rc.left + rc.Width() / 8;
        const int y = FirstPositionOf([&](int v) { return ToRgb(TestGetPixel(&dlg, x, v)); },
                                      rc.top, rc.bottom, kBottomLeftColor);
        ASSERT_GT(y, rc.top);
        dShown = static_cast<double>(y - rc.top) / rc.Height();
        // The pan moved the boundary well away from the middle.
        ASSERT_GT(std::abs(dShown - 0.5), 0.1) << dShown;
        Print(dlg, PdfAnswer(PrintChoice::AllPages, Pdf(), false));
    });
    // The one picture is all the ink on the page; read it at the page's resolution.
    PdfRaster page;
    ASSERT_TRUE(RasterisePdf(Pdf(), kRasterDpi, page));
    const Extent ink = InkExtent(page);
    PdfRaster part;
    const int left = static_cast<int>(ink.left / kToRaster);
    const int top = static_cast<int>(ink.top / kToRaster);
    ASSERT_TRUE(RasterisePdfPart(Pdf(), 600, left, top,
                                 static_cast<int>(ink.right / kToRaster) - left,
                                 static_cast<int>(ink.bottom / kToRaster) - top, part));
    const int y = FirstPositionOf([&](int v) { return part.At(part.width / 8, v); }, 0, part.height,
                                  kBottomLeftColor);
    ASSERT_GT(y, 0);
    // The pan grows by whole steps of scale only: the print may lie a picture row (of 32 shown)
    // off the thumbnail, where a pan left out would put the boundary in the middle.
    EXPECT_NEAR(static_cast<double>(y) / part.height, dShown, 0.05);
}

// The enlarged picture panned: the print moves it by the pan times the whole part of the change
// of scale from the screen to the page. The screen's scale here makes that change end in a
// fraction of at least one half, where rounding would move it by one pan more.
TEST_F(PrintTest, PictureThePanGrowsByTheWholePartOfTheScaleOnly) {
    CFixtureDisk disk;
    disk.Picture("Images/Roll1/LoRes/Pic01.jpg", 160, 90)
        .Picture("Images/Roll1/HiRes/Pic01.jpg", 1600, 900);
    int nShift = 0;
    RunViewer(disk, [&](CViewerDlg& dlg) {
        ClickThumbnail(dlg, 0, true);
        ASSERT_EQ(Peer(dlg).m_nViewMode, ViewMode::Enlarged);
        ClickButton(dlg, IDC_ZOOM_IN);
        ClickButton(dlg, IDC_ZOOM_IN);
        const SIZE step = Peer(dlg).m_viewPicture.ClampPanStep({60, 0}, Peer(dlg).m_rcPicture);
        ASSERT_EQ(step.cx, 60);
        dlg.ApplyViewChange(0, 0, step.cx, 0);
        dlg.UpdateWindow();
        // The picture fills the page's width: 4800 device pixels for its 1600 columns.
        const double dChange = 4800.0 / 1600 / Peer(dlg).m_viewPicture.m_dBaseScale;
        ASSERT_GE(dChange - std::floor(dChange), 0.5) << dChange;
        nShift = Peer(dlg).m_viewPicture.m_nPanX * static_cast<int>(dChange);
        Print(dlg, PdfAnswer(PrintChoice::Selection, Pdf()));
    });
    // Unmoved, the quadrants meet at the page's middle column; the picture (without its middle
    // box) is 2700 device rows high from row 1950. Read along a row of the top quadrants.
    const int nRow = 2625;
    PdfRaster row;
    ASSERT_TRUE(RasterisePdfPart(Pdf(), 600, 0, nRow, 4800, 1, row));
    const int x = FirstPositionOf([&](int v) { return row.At(v, 0); }, 0, 4800, kTopRightColor);
    EXPECT_NEAR(x, 2400 + nShift, 16) << "pan shift " << nShift;
}

// A picture whose visible part goes to the page in several bands prints every row in its place:
// no paper shows at the joins, and the boundary between its quadrants, in the middle band, lies
// where it belongs.
TEST_F(PrintTest, PictureInBandsPrintsEveryRowInPlace) {
    CFixtureDisk disk;
    disk.Picture("Images/Roll1/LoRes/Pic01.jpg", 160, 100, 1)
        .Picture("Images/Roll1/HiRes/Pic01.jpg", 2048, 1280, 1);
    RecordStretchDIBits(true);
    RunViewer(disk, [&](CViewerDlg& dlg) {
        ASSERT_EQ(Peer(dlg).m_nViewMode, ViewMode::Grid);
        Print(dlg, PdfAnswer(PrintChoice::Selection, Pdf()));
    });
    // A copy: ending the recording clears it.
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization)
    const std::vector<StretchDIBitsCall> calls = RecordedStretchDIBits();
    RecordStretchDIBits(false);
    ASSERT_FALSE(calls.empty());
    // Bands of 512 rows: the whole picture went to the page.
    EXPECT_EQ(calls.back().wSrc, 2048);
    EXPECT_EQ(calls.back().hSrc, 1280);
    // On the page the picture fills the width: 4800 x 3000 from row 1800; its top quadrants end
    // at row 3300. A column of the left quadrants, from above the picture to below it.
    PdfRaster column;
    ASSERT_TRUE(RasterisePdfPart(Pdf(), 600, 1200, 1700, 1, 3200, column));
    const Rgb white{255, 255, 255};
    const struct {
        int from, to;
        Rgb want;
    } spans[] = {
        {1700, 1800, white},
        {1800, 3300, kTopLeftColor},
        {3300, 4800, kBottomLeftColor},
        {4800, 4900, white},
    };
    for (const auto& span : spans) {
        for (int y = span.from + 2; y < span.to - 2; ++y) {
            ASSERT_TRUE(ColorNear(column.At(0, y - 1700), span.want))
                << "row " << y << ": " << column.At(0, y - 1700);
        }
    }
}

} // namespace

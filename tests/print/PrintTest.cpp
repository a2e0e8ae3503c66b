// The "Print" command end to end: the print dialog answered by its test seam, the page printed
// into a PDF file and read back as a user would see it on paper.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "PdfPages.h"
#include "app/ViewerDlg.h"
#include "platform/MessageBox.h"
#include "platform/Printing.h"
#include "platform/System.h"
#include "platform/TestSeams.h"
#include "resources/Resources.h"
#include "support/FixtureDisk.h"
#include "support/TempFolder.h"
#include "support/TestPictures.h"
#include "support/ViewerRun.h"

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
    auto r = [](int v) { return static_cast<int>(v * kToRaster + 0.5); };
    return {r(left), r(top), r(right), r(bottom)};
}

void ClickButton(CViewerDlg& dlg, int id) {
    TestClick(dlg.GetDlgItem(id), {5, 5});
    dlg.UpdateWindow();
}

void ClickThumbnail(CViewerDlg& dlg, int i, bool bDouble = false) {
    const CRect& cell = dlg.m_cellRects[static_cast<std::size_t>(i)];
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

Rgb ToRgb(COLORREF c) {
    return {GetRValue(c), GetGValue(c), GetBValue(c)};
}

// A roll of a wide and a tall picture, with full-size twins of 1600 x 1200 and 1200 x 1600.
void WideAndTall(CFixtureDisk& disk) {
    disk.Picture("Images/Roll1/LoRes/Pic01.jpg", 160, 120, 1)
        .Picture("Images/Roll1/HiRes/Pic01.jpg", 1600, 1200, 1)
        .Picture("Images/Roll1/LoRes/Pic02.jpg", 120, 160, 2)
        .Picture("Images/Roll1/HiRes/Pic02.jpg", 1200, 1600, 2);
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
            ASSERT_EQ(dlg.m_nCurPicture, c.nPicture);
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

// The enlarged picture turned, zoomed and panned into its top-left corner prints as the screen
// shows it, and the screen shows it the same way after printing.
TEST_F(PrintTest, TurnZoomAndPanPrintAsOnScreen) {
    CFixtureDisk disk;
    WideAndTall(disk);
    const Rgb corner = QuadrantColors(Turn::Right).topLeft;
    const double fractions[] = {1.0 / 6, 0.5, 5.0 / 6};
    RunViewer(disk, [&](CViewerDlg& dlg) {
        ClickThumbnail(dlg, 0, true);
        ASSERT_EQ(dlg.m_nViewMode, ViewMode::Enlarged);
        ClickButton(dlg, IDC_ROTATE_RIGHT);
        for (int i = 0; i < 6; ++i) {
            ClickButton(dlg, IDC_ZOOM_IN);
        }
        const SIZE step = dlg.m_viewPicture.ClampPanStep({1 << 20, 1 << 20}, dlg.m_rcPicture);
        dlg.ApplyViewChange(0, 0, step.cx, step.cy);
        dlg.UpdateWindow();

        const CRect shown = dlg.m_rcPicture;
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
        const CPicture& view = dlg.m_viewPicture;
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
        ASSERT_TRUE(dlg.m_bSlideShow);
        const int nShown = dlg.m_nCurPicture;
        Print(dlg, PdfAnswer(PrintChoice::Selection, Pdf()));
        EXPECT_FALSE(dlg.m_bSlideShow);
        for (const ArmedTimer& timer : ArmedTimers()) {
            EXPECT_FALSE(timer.wnd == &dlg && timer.id == 2);
        }
        EXPECT_EQ(dlg.m_nCurPicture, nShown);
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
        ASSERT_FALSE(dlg.m_bTrueColorDisplay);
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
// the right; on a wide page it lies as on screen. Hidden pictures print; an unreadable one
// leaves its square blank.
TEST_F(PrintTest, IndexPrintLaysTheRollOutLikeTheGrid) {
    struct Cell {
        int nPicture; // 1-based roll position
        Extent device;
    };
    struct Case {
        const char* name;
        bool bUpright;
        int nDepth; // of the display: 8 draws the thumbnails through the palette
        Turn turn;
        std::vector<Cell> cells;
    };
    const Case cases[] = {
        {"upright page, turned sheet",
         true,
         24,
         Turn::Left,
         {{1, {189, 5827, 910, 6548}},
          {2, {189, 5002, 910, 5723}},
          {8, {189, 52, 910, 773}},
          {9, {1014, 5827, 1735, 6548}},
          {36, {3489, 3352, 4210, 4073}}}},
        {"wide page",
         false,
         24,
         Turn::None,
         {{1, {52, 389, 773, 1110}},
          {2, {877, 389, 1598, 1110}},
          {8, {5827, 389, 6548, 1110}},
          {9, {52, 1214, 773, 1935}},
          {36, {2527, 3689, 3248, 4410}}}},
        {"upright page, 8-bit display",
         true,
         8,
         Turn::Left,
         {{1, {189, 5827, 910, 6548}}, {2, {189, 5002, 910, 5723}}, {9, {1014, 5827, 1735, 6548}}}},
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
            ASSERT_EQ(dlg.m_nPictures, 36);
            ASSERT_TRUE(dlg.m_pictures[1].m_bHidden);
            // The view area of the worked example: 600 x 400.
            const CRect view = dlg.m_rcView;
            dlg.m_rcView = CRect(view.left, view.top, view.left + 600, view.top + 400);
            Print(dlg, PdfAnswer(PrintChoice::AllPages, Pdf(), c.bUpright));
            dlg.m_rcView = view;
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
        // The first picture, 96 x 64, fills its 721-pixel square's width (or height, turned)
        // and shows its quadrants turned with the sheet.
        const Extent first = c.bUpright ? ToRaster(189 + 120, 5827, 910 - 120, 6548)
                                        : ToRaster(52, 389 + 120, 773, 1110 - 120);
        EXPECT_TRUE(QuadrantsMatch(page.Sampler(), first.left, first.top, first.right - first.left,
                                   first.bottom - first.top, c.turn));
        // The unreadable third picture leaves its square blank.
        const Extent third =
            c.bUpright ? ToRaster(189, 4177, 910, 4898) : ToRaster(1702, 389, 2423, 1110);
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

} // namespace

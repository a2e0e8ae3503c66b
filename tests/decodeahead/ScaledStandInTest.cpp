// SPDX-License-Identifier: GPL-3.0-or-later
// A big picture opened enlarged is first drawn from a decode at a fraction of its size, then from
// the full decode; everything but the first drawings (state, zoom, save, print, clipboard) is as
// if the full picture had been decoded at once.

#include "support/ViewerHarness.h"

#include "app/PictureDecoderSeam.h"
#include "platform/Clipboard.h"
#include "platform/FileDialogs.h"
#include "platform/MessageLoop.h"
#include "platform/Printing.h"
#include "resources/Resources.h"
#include "support/TempFolder.h"
#include "support/ViewerDlgPeer.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

TEST(StandInScaleTest, TheSmallestDecodeThatCoversTheFittedRectangle) {
    const struct {
        SIZE full, view, fitted;
        int scale;
    } cases[] = {
        {{5640, 3172}, {1920, 1080}, {1900, 1068}, 2},
        {{5640, 3172}, {1280, 800}, {1260, 708}, 4},
        {{12000, 8000}, {1280, 800}, {1180, 780}, 8},
        {{6000, 4000}, {1920, 1080}, {1590, 1060}, 2},
        {{6000, 4000}, {1280, 800}, {1170, 780}, 4},
        // Rounded down, 6000 / 4 = 1500 and 4000 / 4 = 1000 must still cover the rectangle.
        {{6000, 4000}, {1500, 1000}, {1500, 1000}, 4},
        {{6000, 4000}, {1500, 1000}, {1501, 1000}, 2},
        // A device pixel ratio of 2: the view and the rectangle in device pixels.
        {{6000, 4000}, {2560, 1600}, {2340, 1560}, 2},
        // Not at least twice the view each way: no decode at a fraction of the size.
        {{3839, 3172}, {1920, 1080}, {1900, 1068}, 1},
        {{5640, 2159}, {1920, 1080}, {1900, 727}, 1},
        {{3840, 2160}, {1920, 1080}, {1900, 1068}, 2},
        {{5640, 3172}, {0, 0}, {0, 0}, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StandInScale(c.full, c.view, c.fitted), c.scale)
            << c.full.cx << "x" << c.full.cy << " in " << c.view.cx << "x" << c.view.cy << " as "
            << c.fitted.cx << "x" << c.fitted.cy;
    }
}

namespace {

// Twice the test screen's size each way and more: decoded first at a quarter of its size.
constexpr int kBigWidth = 4096, kBigHeight = 3072;
const char* const kFullDecode = "HiRes/Pic01.jpg$";

class ScaledStandInTest : public ViewerTest {
protected:
    void TearDown() override {
        CPictureDecoderSeam::HoldDecodesOf({});
        StopScriptingPrintDialogs();
        CViewerDlgPeer::s_nStandInPixels = kStandInPixels;
        ViewerTest::TearDown();
    }
    const std::int64_t kStandInPixels = CViewerDlgPeer::s_nStandInPixels;
};

void OneBigPicture(CFixtureDisk& disk) {
    disk.Roll(1, 1).Picture("Images/Roll1/HiRes/Pic01.jpg", kBigWidth, kBigHeight, 1);
}

std::string HiResOf(CViewerDlg& dlg, int i) {
    return dlg.HiResPath(Peer(dlg).m_pictures[static_cast<std::size_t>(i)].m_strFile);
}

// Runs the event loop, without input, until `done` or about ten seconds have passed.
bool PumpUntil(CViewerDlg& dlg, const std::function<bool()>& done) {
    for (int pass = 0; pass < 1000 && !done(); ++pass) {
        PumpMessages(&dlg, {});
        dlg.UpdateWindow();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

// Holds back the big picture's full-size decodes from the start (the grid decodes the current
// picture ahead once it is drawn).
void HoldFullDecode() {
    CViewerDlgPeer::s_nStandInPixels = 0;
    CPictureDecoderSeam::HoldDecodesOf({kFullDecode});
}

// Opens the big picture, its full decode held back, until the decode at a fraction of its size
// is drawn in its place.
void OpenOnScaledStandIn(CViewerDlg& dlg) {
    DoubleClickAt(dlg, Centre(Peer(dlg).m_cellRects[0]));
    ASSERT_EQ(Peer(dlg).m_nViewMode, ViewMode::Enlarged);
    const std::string path = HiResOf(dlg, 0);
    ASSERT_TRUE(PumpUntil(dlg, [&] {
        return Peer(dlg).m_decoder.StandInOf(path, Peer(dlg).m_pictures[0]) != nullptr;
    }));
    dlg.UpdateWindow();
    ASSERT_TRUE(Peer(dlg).m_bStandIn);
    ASSERT_NE(Peer(dlg).m_viewPicture.m_strFile, path);
}

// Opens the big picture decoded whole before it is drawn, as for a picture without a stand-in.
void OpenDecodedWhole(CViewerDlg& dlg) {
    CViewerDlgPeer::s_nStandInPixels = INT64_MAX;
    DoubleClickAt(dlg, Centre(Peer(dlg).m_cellRects[0]));
    ASSERT_EQ(Peer(dlg).m_nViewMode, ViewMode::Enlarged);
    ASSERT_FALSE(Peer(dlg).m_bStandIn);
}

// What the enlarged view holds once the full picture is drawn: its rectangle, scales and state.
struct ViewState {
    CRect rcPicture;
    double dBaseScale = 0, dZoom = 0;
    std::int32_t nPanX = 0, nPanY = 0;
    std::string strState;
    bool operator==(const ViewState&) const = default;
};

ViewState StateOf(CViewerDlg& dlg) {
    const CPicture& view = Peer(dlg).m_viewPicture;
    return {Peer(dlg).m_rcPicture, view.m_dBaseScale, view.m_dZoom,
            view.m_nPanX,          view.m_nPanY,      Peer(dlg).m_pictures[0].FormatState()};
}

// The picture area of the backing image, row by row.
std::vector<Rgb> ViewPixels(CViewerDlg& dlg) {
    std::vector<Rgb> pixels;
    const CRect& rc = Peer(dlg).m_rcView;
    for (int y = rc.top; y < rc.bottom; y += 3) {
        for (int x = rc.left; x < rc.right; x += 3) {
            pixels.push_back(PixelAt(dlg, x, y));
        }
    }
    return pixels;
}

} // namespace

TEST_F(ScaledStandInTest, TheQuarterSizeDecodeIsDrawnThenGivesWayToTheFullPicture) {
    CFixtureDisk disk;
    OneBigPicture(disk);
    HoldFullDecode();
    Run(disk, [](CViewerDlg& dlg) {
        const std::string before = Peer(dlg).m_pictures[0].FormatState();
        OpenOnScaledStandIn(dlg);
        const std::string path = HiResOf(dlg, 0);
        const CPicture* scaled = Peer(dlg).m_decoder.StandInOf(path, Peer(dlg).m_pictures[0]);
        ASSERT_NE(scaled, nullptr);
        EXPECT_EQ(scaled->m_image.Width(), kBigWidth / 4);
        EXPECT_EQ(scaled->m_image.Height(), kBigHeight / 4);
        // Drawn in the rectangle the full picture has, sharper than the thumbnail.
        const CRect standIn = Peer(dlg).m_rcPicture;
        EXPECT_EQ(standIn.Width() * kBigHeight / kBigWidth, standIn.Height());
        EXPECT_TRUE(QuadrantsMatch(Backing(dlg), standIn.left, standIn.top, standIn.Width(),
                                   standIn.Height()));
        EXPECT_EQ(
            MarkerAt(Backing(dlg), standIn.left, standIn.top, standIn.Width(), standIn.Height()),
            1);

        CPictureDecoderSeam::ReleaseDecodesOf(kFullDecode);
        ASSERT_TRUE(PumpUntil(dlg, [&] { return Peer(dlg).m_viewPicture.m_strFile == path; }));
        EXPECT_FALSE(Peer(dlg).m_bStandIn);
        EXPECT_EQ(Peer(dlg).m_viewPicture.m_image.Width(), kBigWidth);
        EXPECT_EQ(Peer(dlg).m_rcPicture, standIn);
        EXPECT_EQ(Peer(dlg).m_pictures[0].FormatState(), before);
        // The stand-in is given up with its full picture.
        EXPECT_EQ(Peer(dlg).m_decoder.StandInOf(path, Peer(dlg).m_pictures[0]), nullptr);
    });
}

// Save, print, clipboard and zoom asked while the quarter-size decode is shown wait for the full
// picture and give what they give when it is decoded whole before it is drawn.
TEST_F(ScaledStandInTest, CommandsOnTheScaledStandInGiveWhatTheFullDecodeGives) {
    CTempFolder out;
    struct Result {
        ViewState state;
        std::string output;
        std::vector<Rgb> view;
    };
    struct Case {
        const char* name;
        std::function<std::string(CViewerDlg&, const std::string& stem)> command;
    };
    const Case cases[] = {
        {"save as bitmap",
         [&out](CViewerDlg& dlg, const std::string& stem) {
             ScriptFileDialogs({out / (stem + ".bmp")});
             ClickButton(dlg, IDC_SAVE);
             return ReadWholeFile(out / (stem + ".bmp"));
         }},
        {"save as JPEG",
         [&out](CViewerDlg& dlg, const std::string& stem) {
             ScriptFileDialogs({out / (stem + ".jpg")});
             ClickButton(dlg, IDC_SAVE);
             return ReadWholeFile(out / (stem + ".jpg"));
         }},
        {"clipboard",
         [](CViewerDlg& dlg, const std::string&) {
             EmptyClipboard();
             ClickButton(dlg, IDC_CLIPBOARD);
             const std::vector<std::uint8_t> bmp = GetClipboardData("image/bmp");
             return std::string(bmp.begin(), bmp.end());
         }},
        {"print",
         [&out](CViewerDlg& dlg, const std::string& stem) {
             PrintDialogAnswer answer;
             answer.choice = PrintChoice::Selection;
             answer.strOutputFile = out / (stem + ".pdf");
             answer.nDpi = 150;
             ScriptPrintDialogs({answer});
             ClickButton(dlg, IDC_PRINT);
             // The document's dates are the time it was made.
             static const std::regex date(R"(\(D:[0-9+\-Z']*\))");
             return std::regex_replace(ReadWholeFile(out / (stem + ".pdf")), date, "()");
         }},
        {"zoom in",
         [](CViewerDlg& dlg, const std::string&) {
             ClickButton(dlg, IDC_ZOOM_IN);
             return std::string();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto resultOf = [&](bool scaledFirst) {
            Result result;
            CFixtureDisk disk;
            OneBigPicture(disk);
            if (scaledFirst) {
                HoldFullDecode();
            }
            Run(disk, [&](CViewerDlg& dlg) {
                if (scaledFirst) {
                    OpenOnScaledStandIn(dlg);
                    // Under way, not ended, when the command comes.
                    CPictureDecoderSeam::ReleaseDecodesOf(kFullDecode);
                } else {
                    OpenDecodedWhole(dlg);
                }
                result.output = c.command(dlg, scaledFirst ? "scaled" : "whole");
                EXPECT_EQ(Peer(dlg).m_viewPicture.m_strFile, HiResOf(dlg, 0));
                EXPECT_FALSE(Peer(dlg).m_bStandIn);
                result.state = StateOf(dlg);
                result.view = ViewPixels(dlg);
            });
            return result;
        };
        const Result whole = resultOf(false);
        const Result scaled = resultOf(true);
        EXPECT_TRUE(scaled.state == whole.state);
        EXPECT_TRUE(scaled.output == whole.output);
        EXPECT_TRUE(scaled.view == whole.view);
        EXPECT_FALSE(whole.view.empty());
    }
}

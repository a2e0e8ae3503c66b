// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding ahead on worker threads, end to end on the real main window: thumbnails drawn in roll
// order whatever order their decodes end in, decodes abandoned at a roll switch and an exit, the
// neighbours' copies equal to fresh decodes, the thumbnail shown until the full picture ends, and
// the grid's full-size decodes of the pictures the user is about to open.

#include "support/ViewerHarness.h"

#include "app/PictureDecoderSeam.h"
#include "platform/MessageLoop.h"
#include "platform/Printing.h"
#include "platform/System.h"
#include "platform/TestSeams.h"
#include "platform/WorkerPool.h"
#include "resources/Resources.h"
#include "support/TempFolder.h"
#include "support/ViewerDlgPeer.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

class DecodeAheadTest : public ViewerTest {
protected:
    void TearDown() override {
        StopScriptingPrintDialogs();
        CPictureDecoderSeam::HoldDecodesOf({});
        CPictureDecoderSeam::DelayDecodesOf({}, 0);
        CPictureDecoderSeam::s_nWorkers = 0;
        CViewerDlgPeer::s_nStandInPixels = kStandInPixels;
        ViewerTest::TearDown();
    }
    const std::int64_t kStandInPixels = CViewerDlgPeer::s_nStandInPixels;
};

// A box not drawn yet is still the black of the erased area; a drawn one has its backing.
bool BoxDrawn(CViewerDlg& dlg, int i) {
    const CRect& box = Peer(dlg).m_cellRects[static_cast<std::size_t>(i)];
    return PixelAt(dlg, box.left + 1, box.top + 1) != Rgb{};
}

// Calls `look` at every pump of the thumbnail loop, until it returns false.
void AtEveryPump(CWorkerPool& pool, std::function<bool()> look) {
    pool.PostBack([&pool, look]() mutable {
        if (look()) {
            AtEveryPump(pool, std::move(look));
        }
    });
}

// The enlarged copy equals a fresh full-size decode of its file with the picture's state.
::testing::AssertionResult SameAsFreshDecode(CViewerDlg& dlg) {
    const CPicture& shown = Peer(dlg).m_viewPicture;
    CPicture fresh;
    fresh.m_strFile = shown.m_strFile;
    fresh.CopyViewState(Peer(dlg).m_pictures[static_cast<std::size_t>(Peer(dlg).m_nCurPicture)],
                        false);
    if (!shown.m_bLoaded || !fresh.Load(true, Peer(dlg).m_bTrueColorDisplay != FALSE,
                                        Peer(dlg).m_pDisplayPalette.get())) {
        return ::testing::AssertionFailure() << "not decoded: " << shown.m_strFile;
    }
    if (shown.m_image.m_rcImage != fresh.m_image.m_rcImage ||
        shown.m_image.m_nFormat != fresh.m_image.m_nFormat ||
        shown.m_pDibHeader != fresh.m_pDibHeader || shown.m_nRotation != fresh.m_nRotation) {
        return ::testing::AssertionFailure() << "another size, format, header or turn";
    }
    const std::size_t row =
        static_cast<std::size_t>(shown.m_image.Width()) * shown.m_image.m_nBytesPerPixel;
    for (int y = 0; y < shown.m_image.Height(); ++y) {
        if (std::memcmp(shown.m_image.PixelAddress(0, y), fresh.m_image.PixelAddress(0, y), row) !=
            0) {
            return ::testing::AssertionFailure() << "pixels differ in row " << y;
        }
    }
    return ::testing::AssertionSuccess();
}

void Open(CViewerDlg& dlg, int i) {
    if (Peer(dlg).m_nViewMode == ViewMode::Enlarged) {
        ClickButton(dlg, IDC_VIEW);
    }
    DoubleClickAt(dlg, Centre(Peer(dlg).m_cellRects[static_cast<std::size_t>(i)]));
    ASSERT_EQ(Peer(dlg).m_nViewMode, ViewMode::Enlarged);
}

// Turns picture i in the grid.
void TurnInGrid(CViewerDlg& dlg, int i) {
    if (Peer(dlg).m_nViewMode == ViewMode::Enlarged) {
        ClickButton(dlg, IDC_VIEW);
    }
    ClickAt(dlg, Centre(Peer(dlg).m_cellRects[static_cast<std::size_t>(i)]));
    ClickButton(dlg, IDC_ROTATE_LEFT);
}

// Opens the current picture from the grid as if the grid had not decoded it ahead yet.
void ViewWithoutCopyAhead(CViewerDlg& dlg) {
    Peer(dlg).m_decoder.DropFull();
    ClickButton(dlg, IDC_VIEW);
}

std::string HiResOf(CViewerDlg& dlg, int i) {
    return dlg.HiResPath(Peer(dlg).m_pictures[static_cast<std::size_t>(i)].m_strFile);
}

} // namespace

TEST_F(DecodeAheadTest, ThumbnailsAppearInRollOrderWhenLaterDecodesEndFirst) {
    CFixtureDisk disk;
    disk.Roll(1, 6, CFixtureDisk::kLoRes);
    Run(disk, [](CViewerDlg& dlg) {
        ASSERT_TRUE(dlg.LoadRoll(1)); // fresh pictures, none decoded
        Peer(dlg).m_bAllLoaded = FALSE;
        // The first picture's decode ends long after all the others.
        CPictureDecoderSeam::DelayDecodesOf("Pic01", 300);
        int looks = 0;
        CWorkerPool calls;
        AtEveryPump(calls, [&] {
            ++looks;
            // Drawn and taken over: exactly a leading run of boxes, however the decodes ended.
            int drawn = 0;
            while (drawn < 6 && BoxDrawn(dlg, drawn)) {
                ++drawn;
            }
            for (int i = 0; i < 6; ++i) {
                EXPECT_EQ(BoxDrawn(dlg, i), i < drawn) << "box " << i << " at look " << looks;
                EXPECT_EQ(Peer(dlg).m_pictures[static_cast<std::size_t>(i)].m_bLoaded, i < drawn)
                    << "picture " << i << " at look " << looks;
            }
            return !Peer(dlg).m_bAllLoaded;
        });
        dlg.UpdateWindow();
        EXPECT_GE(looks, 2); // seen between thumbnails, not only at the end
        EXPECT_TRUE(Peer(dlg).m_bAllLoaded);
        for (int i = 0; i < 6; ++i) {
            const CRect image = ThumbnailImageRect(dlg, i);
            EXPECT_EQ(
                MarkerAt(Backing(dlg), image.left, image.top, image.Width(), image.Height(), 30),
                i + 1);
        }
    });
}

TEST_F(DecodeAheadTest, RollSwitchBetweenTwoThumbnailsLeavesNothingOfTheOldRoll) {
    CFixtureDisk disk;
    disk.Roll(1, 6, CFixtureDisk::kLoRes)
        .Picture("Images/Roll2/LoRes/Pic01.jpg", 96, 64, 9)
        .Picture("Images/Roll2/LoRes/Pic02.jpg", 96, 64, 10);
    Run(disk, [](CViewerDlg& dlg) {
        ASSERT_TRUE(dlg.LoadRoll(1));
        Peer(dlg).m_bAllLoaded = FALSE;
        // The old roll's decodes are still running when the switch comes.
        CPictureDecoderSeam::DelayDecodesOf("Roll1", 150);
        TestPostClick(dlg.GetDlgItem(IDC_ROLL2), {5, 5});
        dlg.UpdateWindow();
        ASSERT_EQ(Peer(dlg).m_nCurRoll, 2);
        dlg.UpdateWindow(); // the new roll's grid
        // Whatever the old roll's workers still finish, later paintings show only the new roll.
        Peer(dlg).m_decoder.WaitForWorkers();
        PumpMessages(&dlg, {});
        dlg.Invalidate(TRUE);
        dlg.UpdateWindow();
        ASSERT_EQ(Peer(dlg).m_cellRects.size(), 2u);
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            const CPicture& picture = Peer(dlg).m_pictures[static_cast<std::size_t>(i)];
            EXPECT_NE(picture.m_strFile.find("Roll2"), std::string::npos);
            EXPECT_TRUE(picture.m_bLoaded);
            const CRect image = ThumbnailImageRect(dlg, i);
            EXPECT_EQ(
                MarkerAt(Backing(dlg), image.left, image.top, image.Width(), image.Height(), 30),
                9 + i);
        }
    });
}

TEST_F(DecodeAheadTest, ExitDuringTheFirstGridLeavesNoWorkerRunning) {
    CFixtureDisk disk;
    disk.Roll(1, 36, CFixtureDisk::kLoRes);
    CCurrentDirectory here(disk.Path());
    CViewerDlg dlg;
    PostTestAction([&] {
        dlg.UpdateWindow();
        ASSERT_TRUE(dlg.LoadRoll(1));
        Peer(dlg).m_bAllLoaded = FALSE;
        CPictureDecoderSeam::DelayDecodesOf("Pic", 100);
        TestPostClick(dlg.GetDlgItem(IDC_EXIT), {5, 5});
        dlg.UpdateWindow();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_FALSE(Peer(dlg).m_decoder.Busy());
    // Only the decodes under way at the exit ran: the rest were dropped.
    EXPECT_LT(CPictureDecoderSeam::DelayedDecodes(), 36);
}

namespace {

struct NeighbourCase {
    const char* name;
    int depth; // display depth; 0: the real one
    std::function<void(CViewerDlg&)> before;
    int open; // the picture opened; kStay: the one `before` left enlarged
    int step; // the button that moves to the neighbour
};

constexpr int kStay = -1;

// Picture 1 opened and waited for, then turned or not, then left for picture 2.
void LeaveTheSecond(CViewerDlg& dlg, bool turn) {
    Open(dlg, 1);
    Peer(dlg).m_decoder.WaitForWorkers();
    if (turn) {
        ClickButton(dlg, IDC_ROTATE_RIGHT);
    }
    ClickButton(dlg, IDC_NEXT);
    Peer(dlg).m_decoder.WaitForWorkers();
}

const NeighbourCase kNeighbourCases[] = {
    {"next", 0, {}, 0, IDC_NEXT},
    {"previous", 0, {}, 2, IDC_PREVIOUS},
    {"next on an 8-bit display", 8, {}, 0, IDC_NEXT},
    {"neighbour turned before", 0, [](CViewerDlg& dlg) { TurnInGrid(dlg, 1); }, 0, IDC_NEXT},
    // The copy of picture 1 is held when the grid turns it: it must not be shown unturned.
    {"turned while its copy is held", 0,
     [](CViewerDlg& dlg) {
         Open(dlg, 0);
         Peer(dlg).m_decoder.WaitForWorkers();
         ASSERT_TRUE(Peer(dlg).m_decoder.HasFull(HiResOf(dlg, 1), Peer(dlg).m_pictures[1]));
         TurnInGrid(dlg, 1);
     },
     0, IDC_NEXT},
    // Turned in the enlarged view, left, and come back to.
    {"turned in the enlarged view", 0,
     [](CViewerDlg& dlg) {
         Open(dlg, 1);
         ClickButton(dlg, IDC_ROTATE_RIGHT);
         ClickButton(dlg, IDC_PREVIOUS);
     },
     0, IDC_NEXT},
    // The picture just left is kept as it was decoded; turned, it is decoded anew.
    {"the picture just left", 0, [](CViewerDlg& dlg) { LeaveTheSecond(dlg, false); }, kStay,
     IDC_PREVIOUS},
    {"the picture just left on an 8-bit display", 8,
     [](CViewerDlg& dlg) { LeaveTheSecond(dlg, false); }, kStay, IDC_PREVIOUS},
    {"the picture just left, turned", 0, [](CViewerDlg& dlg) { LeaveTheSecond(dlg, true); }, kStay,
     IDC_PREVIOUS},
};

} // namespace

TEST_F(DecodeAheadTest, PrefetchedNeighbourEqualsAFreshDecode) {
    for (const NeighbourCase& c : kNeighbourCases) {
        SCOPED_TRACE(c.name);
        ForceDisplayDepth(c.depth);
        CFixtureDisk disk;
        disk.Roll(1, 3);
        Run(disk, [&c](CViewerDlg& dlg) {
            if (c.before) {
                c.before(dlg);
            }
            if (c.open != kStay) {
                Open(dlg, c.open);
            }
            EXPECT_TRUE(SameAsFreshDecode(dlg));
            Peer(dlg).m_decoder.WaitForWorkers();
            const int next = Peer(dlg).m_nCurPicture + (c.step == IDC_NEXT ? 1 : -1);
            EXPECT_TRUE(
                Peer(dlg).m_decoder.FullReady(HiResOf(dlg, next), Peer(dlg).m_pictures[next]));
            ClickButton(dlg, c.step);
            ASSERT_EQ(Peer(dlg).m_nCurPicture, next);
            EXPECT_EQ(Peer(dlg).m_viewPicture.m_strFile, HiResOf(dlg, next));
            EXPECT_TRUE(SameAsFreshDecode(dlg));
            const CRect& rc = Peer(dlg).m_rcPicture;
            EXPECT_EQ(MarkerAt(Backing(dlg), rc.left, rc.top, rc.Width(), rc.Height()), next + 1);
        });
    }
}

TEST_F(DecodeAheadTest, ADecodeUnderWayIsWaitedForNotStartedTwice) {
    CFixtureDisk disk;
    disk.Roll(1, 3);
    Run(disk, [](CViewerDlg& dlg) {
        CPictureDecoderSeam::DelayDecodesOf("HiRes/Pic02", 300);
        Open(dlg, 0); // starts the decode of picture 1
        ClickButton(dlg, IDC_NEXT);
        EXPECT_EQ(Peer(dlg).m_viewPicture.m_strFile, HiResOf(dlg, 1));
        EXPECT_TRUE(SameAsFreshDecode(dlg));
        Peer(dlg).m_decoder.WaitForWorkers();
        EXPECT_EQ(CPictureDecoderSeam::DelayedDecodes(), 1);
    });
}

TEST_F(DecodeAheadTest, ThumbnailStandsInUntilTheFullPictureIsDecoded) {
    CFixtureDisk disk;
    disk.Roll(1, 2);
    Run(disk, [](CViewerDlg& dlg) {
        CViewerDlgPeer::s_nStandInPixels = 0; // the fixture's pictures are small
        CPictureDecoderSeam::DelayDecodesOf("HiRes/Pic01", 300);
        ViewWithoutCopyAhead(dlg);
        const CRect standIn = Peer(dlg).m_rcPicture;
        EXPECT_TRUE(QuadrantsMatch(Backing(dlg), standIn.left, standIn.top, standIn.Width(),
                                   standIn.Height()));
        EXPECT_NE(Peer(dlg).m_viewPicture.m_strFile, HiResOf(dlg, 0));

        // The decode's end draws the full picture, with no input, in the same rectangle.
        Peer(dlg).m_decoder.WaitForWorkers();
        for (int pass = 0; pass < 10 && Peer(dlg).m_viewPicture.m_strFile != HiResOf(dlg, 0);
             ++pass) {
            PumpMessages(&dlg, {}); // the event loop, without input
            dlg.UpdateWindow();
        }
        EXPECT_EQ(Peer(dlg).m_viewPicture.m_strFile, HiResOf(dlg, 0));
        EXPECT_TRUE(Peer(dlg).m_viewPicture.m_bLoaded);
        EXPECT_EQ(Peer(dlg).m_rcPicture, standIn);
        EXPECT_TRUE(SameAsFreshDecode(dlg));
        EXPECT_TRUE(QuadrantsMatch(Backing(dlg), standIn.left, standIn.top, standIn.Width(),
                                   standIn.Height()));
    });
}

TEST_F(DecodeAheadTest, InputOnAStandInActsOnTheFullPicture) {
    CFixtureDisk disk;
    disk.Roll(1, 2);
    Run(disk, [](CViewerDlg& dlg) {
        CViewerDlgPeer::s_nStandInPixels = 0;
        CPictureDecoderSeam::DelayDecodesOf("HiRes/Pic02", 300);
        ClickAt(dlg, Centre(Peer(dlg).m_cellRects[1]));
        ClickButton(dlg, IDC_VIEW);
        ASSERT_NE(Peer(dlg).m_viewPicture.m_strFile, HiResOf(dlg, 1)); // the stand-in is shown
        ClickButton(dlg, IDC_ROTATE_LEFT);
        EXPECT_EQ(Peer(dlg).m_viewPicture.m_strFile, HiResOf(dlg, 1));
        EXPECT_EQ(Peer(dlg).m_viewPicture.m_nRotation, 90);
        EXPECT_EQ(Peer(dlg).m_pictures[1].m_nRotation, 90);
        EXPECT_TRUE(SameAsFreshDecode(dlg));
        const CRect& rc = Peer(dlg).m_rcPicture;
        EXPECT_TRUE(
            QuadrantsMatch(Backing(dlg), rc.left, rc.top, rc.Width(), rc.Height(), Turn::Left));
    });
}

// A roll switch drops the old roll's work: of its queued decodes none begins after the switch
// (those already begun end unwanted), and no full-size copy of its pictures is kept.
TEST_F(DecodeAheadTest, ARollSwitchDropsTheOldRollsDecodes) {
    CFixtureDisk disk;
    disk.Roll(1, 36).Picture("Images/Roll2/LoRes/Pic01.jpg", 96, 64, 9);
    const int workers = CWorkerPool().ThreadCount();
    Run(disk, [workers](CViewerDlg& dlg) {
        ASSERT_TRUE(dlg.LoadRoll(1)); // fresh pictures, none decoded
        CPictureDecoderSeam::DelayDecodesOf("Roll1", 100);
        // What the old roll's grid and enlarged view had asked for when the switch comes.
        dlg.PrefetchNeighbours(1);
        dlg.StartThumbnailDecodes();
        const std::string neighbour = HiResOf(dlg, 2);
        const CPicture old = Peer(dlg).m_pictures[2];
        ASSERT_TRUE(Peer(dlg).m_decoder.HasFull(neighbour, old));
        ASSERT_TRUE(dlg.LoadRoll(2));
        EXPECT_FALSE(Peer(dlg).m_decoder.HasFull(neighbour, old));
        // A worker may have taken a decode just before the switch without counting it yet.
        const int begun = CPictureDecoderSeam::DelayedDecodes();
        Peer(dlg).m_decoder.WaitForWorkers();
        EXPECT_LE(CPictureDecoderSeam::DelayedDecodes(), begun + workers);
    });
}

// At most two full-size copies are held: a picture that stands in while both neighbours of the
// last one are held makes room by dropping the older neighbour.
TEST_F(DecodeAheadTest, NeverMoreThanTwoFullSizeCopies) {
    CFixtureDisk disk;
    disk.Roll(1, 5);
    Run(disk, [](CViewerDlg& dlg) {
        CViewerDlgPeer::s_nStandInPixels = 0; // the fixture's pictures are small
        Open(dlg, 1);
        Peer(dlg).m_decoder.WaitForWorkers();
        for (int pass = 0; pass < 10 && Peer(dlg).m_viewPicture.m_strFile != HiResOf(dlg, 1);
             ++pass) {
            PumpMessages(&dlg, {});
            dlg.UpdateWindow();
        }
        ASSERT_EQ(Peer(dlg).m_viewPicture.m_strFile, HiResOf(dlg, 1));
        ASSERT_TRUE(Peer(dlg).m_decoder.HasFull(HiResOf(dlg, 0), Peer(dlg).m_pictures[0]));
        ASSERT_TRUE(Peer(dlg).m_decoder.HasFull(HiResOf(dlg, 2), Peer(dlg).m_pictures[2]));
        CPictureDecoderSeam::DelayDecodesOf("HiRes/Pic05", 300); // held until counted
        ClickButton(dlg, IDC_LAST);
        ASSERT_TRUE(Peer(dlg).m_bStandIn);
        int held = 0;
        for (int k : {0, 2, 4}) {
            held += Peer(dlg).m_decoder.HasFull(HiResOf(dlg, k), Peer(dlg).m_pictures[k]) ? 1 : 0;
        }
        EXPECT_EQ(held, 2);
        EXPECT_TRUE(Peer(dlg).m_decoder.HasFull(HiResOf(dlg, 4), Peer(dlg).m_pictures[4]));
    });
}

// A thumbnail that failed to decode is not decoded again at every painting of the grid (a
// hostile file would be decoded again and again); a roll load, the index print and Reload try
// it again, and a file mended since then shows.
TEST_F(DecodeAheadTest, AFailedThumbnailIsTriedAgainOnlyWhenAsked) {
    CTempFolder out;
    struct Case {
        const char* name;
        std::function<void(CViewerDlg&)> retry;
    };
    const Case cases[] = {
        {"a roll load", [](CViewerDlg& dlg) { ASSERT_TRUE(dlg.LoadRoll(1)); }},
        {"the index print",
         [&out](CViewerDlg& dlg) {
             PrintDialogAnswer answer;
             answer.choice = PrintChoice::AllPages;
             answer.strOutputFile = out / "index.pdf";
             answer.nDpi = 72;
             ScriptPrintDialogs({answer});
             ClickButton(dlg, IDC_PRINT);
         }},
        {"Reload",
         [](CViewerDlg& dlg) {
             Open(dlg, 1);
             ClickButton(dlg, IDC_ROTATE_LEFT);
             ClickButton(dlg, IDC_RELOAD);
             ClickButton(dlg, IDC_VIEW);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFixtureDisk disk;
        disk.Roll(1, 3).File("Images/Roll1/LoRes/Pic02.jpg", "not a picture");
        Run(disk, [&](CViewerDlg& dlg) {
            ASSERT_TRUE(Peer(dlg).m_pictures[1].m_bLoadFailed);
            disk.Picture("Images/Roll1/LoRes/Pic02.jpg", CFixtureDisk::kLoResWidth,
                         CFixtureDisk::kLoResHeight, 2); // mended
            dlg.Invalidate(TRUE);
            dlg.UpdateWindow();
            EXPECT_FALSE(Peer(dlg).m_pictures[1].m_bLoaded) << "decoded again by a painting";
            c.retry(dlg);
            dlg.Invalidate(TRUE);
            dlg.UpdateWindow();
            ASSERT_TRUE(Peer(dlg).m_pictures[1].m_bLoaded);
            const CRect image = ThumbnailImageRect(dlg, 1);
            EXPECT_EQ(
                MarkerAt(Backing(dlg), image.left, image.top, image.Width(), image.Height(), 30),
                2);
        });
    }
}

// With more pictures than workers, the workers take the thumbnails in roll order: the first
// picture's decode is among the first to begin, so the first thumbnail is ready first.
TEST_F(DecodeAheadTest, ThumbnailDecodesBeginInRollOrder) {
    const int workers = CWorkerPool().ThreadCount();
    const int n = 2 * workers + 2;
    CFixtureDisk disk;
    disk.Roll(1, n, CFixtureDisk::kLoRes);
    std::vector<CPicture> pictures(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        pictures[static_cast<std::size_t>(i)].m_strFile =
            disk.RollPath(1) + "/LoRes/" + CFixtureDisk::PictureName(i + 1);
    }
    CPictureDecoderSeam::DelayDecodesOf("/LoRes/", 20);
    CPictureDecoder decoder;
    decoder.StartThumbnails(pictures, n);
    decoder.WaitForWorkers();
    const std::vector<std::string> order = CPictureDecoderSeam::DelayedPaths();
    ASSERT_EQ(order.size(), static_cast<std::size_t>(n));
    const auto first = std::find(order.begin(), order.end(), pictures[0].m_strFile);
    EXPECT_LT(first - order.begin(), workers);
}

// A picture above the stand-in size shows its thumbnail until its decode ends; below it, the
// full picture is decoded at once.
TEST_F(DecodeAheadTest, TheThumbnailStandsInAboveTheStandInSizeOnly) {
    const std::int64_t pixels = std::int64_t{CFixtureDisk::kFullWidth} * CFixtureDisk::kFullHeight;
    const struct {
        std::int64_t limit;
        bool bStandIn;
    } cases[] = {{pixels - 1, true}, {pixels + 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        CFixtureDisk disk;
        disk.Roll(1, 2);
        Run(disk, [&c](CViewerDlg& dlg) {
            CViewerDlgPeer::s_nStandInPixels = c.limit;
            CPictureDecoderSeam::DelayDecodesOf("HiRes/Pic01", 200);
            ViewWithoutCopyAhead(dlg);
            EXPECT_EQ(Peer(dlg).m_bStandIn != FALSE, c.bStandIn);
            EXPECT_EQ(Peer(dlg).m_viewPicture.m_strFile == HiResOf(dlg, 0), !c.bStandIn);
        });
    }
}

// In a show the picture decoded ahead is the next one it shows: a hidden one is passed over.
TEST_F(DecodeAheadTest, AShowDecodesTheNextVisiblePictureAhead) {
    CFixtureDisk disk;
    disk.Roll(1, 4).ImgData("[Roll1]\r\nPic02.jpg=0,0,0,0,0,0,0,0;100;0,0;1\r\n");
    Run(disk, [](CViewerDlg& dlg) {
        ClickButton(dlg, IDC_PLAY);
        ASSERT_TRUE(Peer(dlg).m_bSlideShow);
        ASSERT_EQ(Peer(dlg).m_nCurPicture, 0);
        ASSERT_TRUE(Peer(dlg).m_pictures[1].m_bHidden);
        EXPECT_TRUE(Peer(dlg).m_decoder.HasFull(HiResOf(dlg, 2), Peer(dlg).m_pictures[2]));
        EXPECT_FALSE(Peer(dlg).m_decoder.HasFull(HiResOf(dlg, 1), Peer(dlg).m_pictures[1]));
    });
}

namespace {

// Another decode holds the whole shared budget while it lives.
CDecodeReservation HoldWholeBudget() {
    CDecodeBudget& budget = CDecodeBudget::Shared();
    return budget.Reserve(budget.Limit());
}

// True when the pool has no decode left but those waiting for room on the budget.
bool OnlyWaitersLeft(CViewerDlg& dlg) {
    while (Peer(dlg).m_decoder.Busy() && CDecodeBudget::Shared().WaitingCount() == 0) {
        std::this_thread::yield();
    }
    return CDecodeBudget::Shared().WaitingCount() != 0;
}

} // namespace

TEST_F(DecodeAheadTest, ANeighbourWithoutRoomIsNotDecodedAheadAndShowsWhenWanted) {
    CFixtureDisk disk;
    disk.Roll(1, 3);
    Run(disk, [](CViewerDlg& dlg) {
        Open(dlg, 0);
        Peer(dlg).m_decoder.WaitForWorkers();
        {
            CDecodeReservation elsewhere = HoldWholeBudget();
            ClickButton(dlg, IDC_NEXT); // picture 1 from its copy; 2 and 0 ahead find no room
            EXPECT_FALSE(OnlyWaitersLeft(dlg));
            EXPECT_FALSE(Peer(dlg).m_decoder.HasFull(HiResOf(dlg, 2), Peer(dlg).m_pictures[2]));
        }
        ClickButton(dlg, IDC_NEXT);
        EXPECT_EQ(Peer(dlg).m_viewPicture.m_strFile, HiResOf(dlg, 2));
        EXPECT_TRUE(SameAsFreshDecode(dlg));
        const CRect& rc = Peer(dlg).m_rcPicture;
        EXPECT_EQ(MarkerAt(Backing(dlg), rc.left, rc.top, rc.Width(), rc.Height()), 3);
    });
}

TEST_F(DecodeAheadTest, AStandInWhoseDecodeAheadFoundNoRoomStillGivesWayToTheFullPicture) {
    CFixtureDisk disk;
    disk.Roll(1, 2);
    Run(disk, [](CViewerDlg& dlg) {
        CPictureDecoderSeam::DelayDecodesOf("HiRes/Pic02", 300);
        Open(dlg, 0); // picture 1 decoded ahead, held back until the budget is full
        CViewerDlgPeer::s_nStandInPixels = 0;
        {
            CDecodeReservation elsewhere = HoldWholeBudget();
            ClickButton(dlg, IDC_NEXT);
            ASSERT_NE(Peer(dlg).m_viewPicture.m_strFile, HiResOf(dlg, 1)); // the stand-in is shown
            EXPECT_FALSE(OnlyWaitersLeft(dlg));
        }
        for (int pass = 0; pass < 10 && Peer(dlg).m_viewPicture.m_strFile != HiResOf(dlg, 1);
             ++pass) {
            PumpMessages(&dlg, {}); // the event loop, without input
            dlg.UpdateWindow();
            Peer(dlg).m_decoder.WaitForWorkers();
        }
        EXPECT_EQ(Peer(dlg).m_viewPicture.m_strFile, HiResOf(dlg, 1));
        EXPECT_TRUE(SameAsFreshDecode(dlg));
    });
}

namespace {

bool Held(CViewerDlg& dlg, int i) {
    return Peer(dlg).m_decoder.HasFull(HiResOf(dlg, i),
                                       Peer(dlg).m_pictures[static_cast<std::size_t>(i)]);
}

bool RestTimerArmed(CViewerDlg& dlg) {
    const std::vector<ArmedTimer> timers = ArmedTimers();
    return std::any_of(timers.begin(), timers.end(), [&](const ArmedTimer& t) {
        return t.wnd == &dlg && t.id == CViewerDlg::kPointerRestTimer &&
               t.elapse == CViewerDlg::kPointerRestMs;
    });
}

// The pointer comes to thumbnail i and rests there.
void RestOn(CViewerDlg& dlg, int i) {
    TestMouseMove(&dlg, Centre(Peer(dlg).m_cellRects[static_cast<std::size_t>(i)]), false);
    ASSERT_TRUE(RestTimerArmed(dlg));
    ASSERT_TRUE(FireTimer(&dlg, CViewerDlg::kPointerRestTimer));
}

// Full-size decodes of `path` begun so far.
long DecodesOf(const std::string& path) {
    const std::vector<std::string> paths = CPictureDecoderSeam::DelayedPaths();
    return std::count(paths.begin(), paths.end(), path);
}

void WaitUntilBegun(const std::string& path) {
    while (DecodesOf(path) == 0) {
        std::this_thread::yield();
    }
}

} // namespace

// Once the grid is drawn and the user does nothing, the current picture is decoded ahead; "View"
// then shows that copy instead of decoding the file again. A new selection or a turn in the grid
// replaces the copy once the input has calmed.
TEST_F(DecodeAheadTest, TheCompleteGridDecodesTheCurrentPictureAheadForTheView) {
    const struct {
        const char* name;
        std::function<void(CViewerDlg&)> input;
        int current;
    } cases[] = {
        {"at the start", {}, 0},
        {"selected with a key",
         [](CViewerDlg& dlg) {
             TestKey(&dlg, VK_RIGHT);
             ASSERT_EQ(Peer(dlg).m_nCurPicture, 1);
             ASSERT_TRUE(FireTimer(&dlg, CViewerDlg::kPointerRestTimer));
             EXPECT_FALSE(Held(dlg, 0)); // only the current and the one pointed at are kept
         },
         1},
        {"turned in the grid",
         [](CViewerDlg& dlg) {
             const CPicture before = Peer(dlg).m_pictures[0];
             ClickButton(dlg, IDC_ROTATE_LEFT);
             EXPECT_FALSE(Peer(dlg).m_decoder.HasFull(HiResOf(dlg, 0), before));
             ASSERT_TRUE(FireTimer(&dlg, CViewerDlg::kPointerRestTimer));
         },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CFixtureDisk disk;
        disk.Roll(1, 3);
        CPictureDecoderSeam::DelayDecodesOf("HiRes", 0); // counts the full-size decodes
        Run(disk, [&c](CViewerDlg& dlg) {
            ASSERT_TRUE(Peer(dlg).m_bAllLoaded);
            EXPECT_TRUE(Held(dlg, 0));
            if (c.input) {
                c.input(dlg);
            }
            ASSERT_EQ(Peer(dlg).m_nCurPicture, c.current);
            EXPECT_TRUE(Held(dlg, c.current));
            Peer(dlg).m_decoder.WaitForWorkers();
            const std::string path = HiResOf(dlg, c.current);
            const long decoded = DecodesOf(path);
            ClickButton(dlg, IDC_VIEW);
            EXPECT_FALSE(Peer(dlg).m_bStandIn);
            EXPECT_EQ(Peer(dlg).m_viewPicture.m_strFile, path);
            EXPECT_EQ(Peer(dlg).m_viewPicture.m_nRotation,
                      Peer(dlg).m_pictures[c.current].m_nRotation);
            EXPECT_TRUE(SameAsFreshDecode(dlg));
            Peer(dlg).m_decoder.WaitForWorkers();
            EXPECT_EQ(DecodesOf(path), decoded);
        });
    }
}

// While the first grid's thumbnails are decoded, neither a click nor a rest begins a full-size
// decode; the picture selected meanwhile is decoded ahead once the grid is complete.
TEST_F(DecodeAheadTest, NoFullSizeDecodeBeginsWhileTheFirstGridFills) {
    CFixtureDisk disk;
    disk.Roll(1, 8);
    Run(disk, [](CViewerDlg& dlg) {
        ASSERT_TRUE(dlg.LoadRoll(1)); // fresh pictures, none decoded
        Peer(dlg).m_bAllLoaded = FALSE;
        CPictureDecoderSeam::DelayDecodesOf("Roll1", 20);
        TestPostClick(&dlg, Centre(Peer(dlg).m_cellRects[5]));
        int looks = 0;
        CWorkerPool calls;
        AtEveryPump(calls, [&] {
            if (Peer(dlg).m_bAllLoaded) {
                return false; // complete: from now on decodes ahead may begin
            }
            ++looks;
            if (RestTimerArmed(dlg)) {
                FireTimer(&dlg, CViewerDlg::kPointerRestTimer);
            }
            for (const std::string& path : CPictureDecoderSeam::DelayedPaths()) {
                EXPECT_EQ(path.find("/HiRes/"), std::string::npos) << path << " at look " << looks;
            }
            return true;
        });
        dlg.UpdateWindow();
        ASSERT_TRUE(Peer(dlg).m_bAllLoaded);
        EXPECT_GE(looks, 2);
        EXPECT_EQ(Peer(dlg).m_nCurPicture, 5);
        EXPECT_TRUE(Held(dlg, 5));
    });
}

// A rest on a thumbnail begins its decode behind the others; the pointer moving on before it
// has begun drops it, while a decode under way is kept, and so is one the user has selected
// since, as the current picture's. The current picture's copy stays.
TEST_F(DecodeAheadTest, ARestBeginsADecodeAndMovingOnDropsItUnstarted) {
    const struct {
        const char* name;
        bool begun;       // the decode has begun when the pointer moves on
        bool selected;    // the rested thumbnail is clicked before the pointer moves on
        bool toThumbnail; // moves on to another thumbnail, else off the thumbnails
    } cases[] = {
        {"to another thumbnail before it began", false, false, true},
        {"off the thumbnails before it began", false, false, false},
        {"after it began", true, false, true},
        {"selected, then off the thumbnails before it began", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CFixtureDisk disk;
        disk.Roll(1, 4);
        // One worker, kept by the current picture's decode, so the rested one waits for it.
        CPictureDecoderSeam::s_nWorkers = 1;
        CPictureDecoderSeam::DelayDecodesOf("HiRes", 0);
        CPictureDecoderSeam::HoldDecodesOf({"HiRes/Pic01", "HiRes/Pic03"});
        Run(disk, [&c](CViewerDlg& dlg) {
            ASSERT_TRUE(Held(dlg, 0));
            RestOn(dlg, 2);
            ASSERT_TRUE(Held(dlg, 2));
            if (c.begun) {
                CPictureDecoderSeam::ReleaseDecodesOf("HiRes/Pic01");
                WaitUntilBegun(HiResOf(dlg, 2));
            }
            if (c.selected) {
                ClickAt(dlg, Centre(Peer(dlg).m_cellRects[2]));
                ASSERT_EQ(Peer(dlg).m_nCurPicture, 2);
            }
            CPoint away = Centre(Peer(dlg).m_cellRects[3]);
            if (!c.toThumbnail) {
                away = CPoint(Peer(dlg).m_rcView.left + 1, Peer(dlg).m_rcView.top + 1);
                for (const CRect& cell : Peer(dlg).m_cellRects) {
                    ASSERT_FALSE(cell.PtInRect(away));
                }
            }
            TestMouseMove(&dlg, away, false);
            const bool kept = c.begun || c.selected;
            EXPECT_EQ(Held(dlg, 2), kept);
            EXPECT_EQ(Held(dlg, 0), !c.selected); // only the current and the one pointed at
            if (c.toThumbnail) {
                ASSERT_TRUE(FireTimer(&dlg, CViewerDlg::kPointerRestTimer));
                EXPECT_TRUE(Held(dlg, 3));
                EXPECT_TRUE(Held(dlg, 0));
                EXPECT_FALSE(Held(dlg, 2));
            }
            CPictureDecoderSeam::HoldDecodesOf({});
            Peer(dlg).m_decoder.WaitForWorkers();
            EXPECT_EQ(DecodesOf(HiResOf(dlg, 2)), kept ? 1 : 0);
        });
    }
}

// A decode ahead queued before the grid's thumbnails still lets every one of them begin first:
// a roll's thumbnails never wait behind it for a worker.
TEST_F(DecodeAheadTest, ThumbnailsNeverQueueBehindAFullSizeDecodeAhead) {
    constexpr int n = 4;
    CFixtureDisk disk;
    disk.Roll(1, n);
    std::vector<CPicture> pictures(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        pictures[static_cast<std::size_t>(i)].m_strFile =
            disk.RollPath(1) + "/LoRes/" + CFixtureDisk::PictureName(i + 1);
    }
    const std::string full = disk.RollPath(1) + "/HiRes/" + CFixtureDisk::PictureName(2);
    CPictureDecoderSeam::s_nWorkers = 1;
    CPictureDecoderSeam::DelayDecodesOf("/Roll1/", 0);
    CPictureDecoderSeam::HoldDecodesOf({"LoRes/Pic01"});
    CPictureDecoder decoder;
    decoder.StartThumbnails(pictures, 1); // keeps the only worker
    WaitUntilBegun(pictures[0].m_strFile);
    decoder.StartFull(full, pictures[1], true);
    decoder.StartThumbnails(pictures, n);
    CPictureDecoderSeam::HoldDecodesOf({});
    decoder.WaitForWorkers();
    const std::vector<std::string> order = CPictureDecoderSeam::DelayedPaths();
    ASSERT_EQ(order.size(), static_cast<std::size_t>(n + 1));
    EXPECT_EQ(order.back(), full);
}

// A copy asked for anew after the picture was turned replaces the copy for the old turn, which
// is never decoded: nothing decodes beside the two copies held.
TEST_F(DecodeAheadTest, ACopyForAnEarlierTurnIsDroppedWhenAskedForAnew) {
    CFixtureDisk disk;
    disk.Roll(1, 2);
    CPicture busy, picture;
    busy.m_strFile = disk.RollPath(1) + "/HiRes/" + CFixtureDisk::PictureName(1);
    picture.m_strFile = disk.RollPath(1) + "/HiRes/" + CFixtureDisk::PictureName(2);
    CPictureDecoderSeam::s_nWorkers = 1;
    CPictureDecoderSeam::DelayDecodesOf("/HiRes/", 0);
    CPictureDecoderSeam::HoldDecodesOf({"HiRes/Pic01"});
    CPictureDecoder decoder;
    decoder.StartFull(busy.m_strFile, busy, false); // keeps the only worker
    WaitUntilBegun(busy.m_strFile);
    decoder.StartFull(picture.m_strFile, picture, true);
    CPicture turned = picture;
    turned.m_nRotation = 90;
    decoder.StartFull(picture.m_strFile, turned, true);
    EXPECT_FALSE(decoder.HasFull(picture.m_strFile, picture));
    EXPECT_TRUE(decoder.HasFull(picture.m_strFile, turned));
    EXPECT_TRUE(decoder.HasFull(busy.m_strFile, busy));
    CPictureDecoderSeam::HoldDecodesOf({});
    decoder.WaitForWorkers();
    EXPECT_EQ(DecodesOf(picture.m_strFile), 1);
}

// A full-size file that could not be read (a disc taken out) shows its load error; once it can
// be read again, the next time the user comes to the picture shows it, whether its failed copy
// was decoded ahead or the error is on screen. A repaint alone does not read it again.
TEST_F(DecodeAheadTest, AFailedFullSizeDecodeIsTriedAgainAtTheNextPreparation) {
    struct Case {
        const char* name;
        std::function<void(CViewerDlg&)> fail; // ends with picture 1's decode failed
        std::function<void(CViewerDlg&)> come; // comes to picture 1 again
    };
    const Case cases[] = {
        {"Next, after its decode ahead failed", [](CViewerDlg& dlg) { Open(dlg, 0); },
         [](CViewerDlg& dlg) { ClickButton(dlg, IDC_NEXT); }},
        {"Previous, after its decode ahead failed",
         [](CViewerDlg& dlg) {
             Open(dlg, 1);
             ClickButton(dlg, IDC_NEXT);
         },
         [](CViewerDlg& dlg) { ClickButton(dlg, IDC_PREVIOUS); }},
        {"opened again from the grid",
         [](CViewerDlg& dlg) {
             ViewWithoutCopyAhead(dlg);
             ClickButton(dlg, IDC_NEXT);
             ClickButton(dlg, IDC_VIEW);
         },
         [](CViewerDlg& dlg) { Open(dlg, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFixtureDisk disk;
        disk.Roll(1, 3).File("Images/Roll1/HiRes/Pic02.jpg", "not readable");
        Run(disk, [&](CViewerDlg& dlg) {
            c.fail(dlg);
            Peer(dlg).m_decoder.WaitForWorkers();
            disk.Picture("Images/Roll1/HiRes/Pic02.jpg", CFixtureDisk::kFullWidth,
                         CFixtureDisk::kFullHeight, 2); // put back
            dlg.Invalidate(TRUE);
            dlg.UpdateWindow();
            c.come(dlg);
            dlg.UpdateWindow();
            ASSERT_EQ(Peer(dlg).m_nCurPicture, 1);
            EXPECT_TRUE(Peer(dlg).m_viewPicture.m_bLoaded);
            const CRect& rc = Peer(dlg).m_rcPicture;
            EXPECT_EQ(MarkerAt(Backing(dlg), rc.left, rc.top, rc.Width(), rc.Height()), 2);
        });
    }
}

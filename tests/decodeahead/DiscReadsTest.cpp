// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's reads of a medium, watched through the file layer's read seam: one file at a
// time in the order the user needs them, the unread ones dropped when the roll changes.

#include "support/ReadLog.h"
#include "support/ViewerHarness.h"

#include "app/PictureDecoderSeam.h"
#include "platform/DiscReader.h"
#include "platform/DiscReaderSeam.h"
#include "support/ViewerDlgPeer.h"

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace {

class DiscReadsTest : public ViewerTest {
protected:
    void TearDown() override {
        CPictureDecoderSeam::s_bThumbnailsAhead = true;
        ViewerTest::TearDown();
    }
};

// The files read by the thread that read `first`, as the last two elements of their paths, each
// once per run of reads of it.
std::vector<std::string> FilesReadBy(CReadLog& log, const std::string& first) {
    const std::vector<CReadLog::Read> reads = log.Reads();
    auto reader = std::find_if(reads.begin(), reads.end(),
                               [&](const CReadLog::Read& r) { return r.Tail(2) == first; });
    std::vector<std::string> files;
    for (const CReadLog::Read& read : reads) {
        if (reader != reads.end() && read.thread == reader->thread &&
            (files.empty() || files.back() != read.Tail(2))) {
            files.push_back(read.Tail(2));
        }
    }
    return files;
}

bool Contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

} // namespace

TEST_F(DiscReadsTest, TheGridReadsOneFileAtATimeInRollOrder) {
    for (const bool onEveryCore : {true, false}) {
        SCOPED_TRACE(onEveryCore ? "on every core" : "on the user-interface thread");
        CPictureDecoderSeam::s_bThumbnailsAhead = onEveryCore;
        CFixtureDisk disk;
        disk.Roll(1, 6, CFixtureDisk::kLoRes);
        Run(disk, [](CViewerDlg& dlg) {
            ASSERT_TRUE(dlg.LoadRoll(1)); // fresh pictures, none decoded
            Peer(dlg).m_bAllLoaded = FALSE;
            CReadLog log;
            dlg.UpdateWindow();
            ASSERT_TRUE(Peer(dlg).m_bAllLoaded);
            const std::vector<CReadLog::Read> reads = log.Reads();
            ASSERT_FALSE(reads.empty());
            // Every read by one thread, never the user-interface thread: one head, one reader.
            for (const CReadLog::Read& read : reads) {
                EXPECT_EQ(read.thread, reads.front().thread) << read.path;
            }
            EXPECT_NE(reads.front().thread, std::this_thread::get_id());
            const std::vector<std::string> expected = {"LoRes/Pic01.jpg", "LoRes/Pic02.jpg",
                                                       "LoRes/Pic03.jpg", "LoRes/Pic04.jpg",
                                                       "LoRes/Pic05.jpg", "LoRes/Pic06.jpg"};
            // Then the current picture may be decoded ahead, once the grid is complete.
            std::vector<std::string> files = FilesReadBy(log, "LoRes/Pic01.jpg");
            files.resize(std::min(files.size(), expected.size()));
            EXPECT_EQ(files, expected);
            for (int i = 0; i < 6; ++i) {
                const CRect image = ThumbnailImageRect(dlg, i);
                EXPECT_EQ(MarkerAt(Backing(dlg), image.left, image.top, image.Width(),
                                   image.Height(), 30),
                          i + 1);
            }
        });
    }
}

TEST_F(DiscReadsTest, TheEnlargedPictureIsReadBeforeQueuedThumbnailsAndNeighbours) {
    struct Case {
        const char* name;
        bool slideShow;
        int prefetchedAround; // its neighbours are decoded ahead
    };
    const Case cases[] = {
        {"the enlarged view", false, 6},
        // The slide shown was decoded ahead, behind the thumbnails: it goes before them now.
        {"the slide show, the slide decoded ahead", true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFixtureDisk disk;
        disk.Roll(1, 8);
        Run(disk, [&c](CViewerDlg& dlg) {
            ASSERT_TRUE(dlg.LoadRoll(1));
            Peer(dlg).m_bAllLoaded = FALSE;
            // Its thumbnail is decoded, its camera turn known: the enlarged view needs its file
            // alone.
            ASSERT_TRUE(CPictureDecoder::LoadNow(Peer(dlg).m_pictures[4], false,
                                                 Peer(dlg).m_bTrueColorDisplay != FALSE,
                                                 Peer(dlg).m_pDisplayPalette.get()));
            // The reader is held on the second thumbnail until the picture shown is asked for.
            CReadLog log("LoRes/Pic02",
                         [] { return !CDiscReaderSeam::QueuedPaths(ReadPriority::Shown).empty(); });
            dlg.StartThumbnailDecodes();
            dlg.PrefetchNeighbours(c.prefetchedAround);
            ASSERT_TRUE(log.WaitForGate());
            Peer(dlg).m_nCurPicture = 4;
            Peer(dlg).m_bSlideShow = c.slideShow ? TRUE : FALSE;
            dlg.OnView();
            dlg.UpdateWindow();
            ASSERT_EQ(Peer(dlg).m_viewPicture.m_strFile,
                      dlg.HiResPath(Peer(dlg).m_pictures[4].m_strFile));
            EXPECT_TRUE(Peer(dlg).m_viewPicture.m_bLoaded);
            Peer(dlg).m_decoder.WaitForWorkers();

            // Its file comes next; then the thumbnails queued, then the pictures decoded ahead.
            const std::vector<std::string> files = FilesReadBy(log, "LoRes/Pic01.jpg");
            const std::vector<std::string> first = {"LoRes/Pic01.jpg", "LoRes/Pic02.jpg",
                                                    "HiRes/Pic05.jpg", "LoRes/Pic03.jpg"};
            ASSERT_GE(files.size(), first.size());
            EXPECT_EQ(std::vector<std::string>(files.begin(), files.begin() + 4), first);
            const auto thumbnail = [](const std::string& f) { return f.rfind("LoRes/", 0) == 0; };
            EXPECT_TRUE(std::is_partitioned(files.begin() + 3, files.end(), thumbnail));
            EXPECT_TRUE(Contains(files, "HiRes/Pic06.jpg")); // the neighbour decoded ahead
            Peer(dlg).m_bSlideShow = FALSE;
        });
    }
}

TEST_F(DiscReadsTest, ARollSwitchDropsTheOldRollsUnreadFiles) {
    CFixtureDisk disk;
    disk.Roll(1, 6, CFixtureDisk::kLoRes).Picture("Images/Roll2/LoRes/Pic01.jpg", 96, 64, 9);
    Run(disk, [](CViewerDlg& dlg) {
        ASSERT_TRUE(dlg.LoadRoll(1));
        // The reader is held on the second file until the old roll has nothing queued.
        CReadLog log("Roll1/LoRes/Pic02", [] {
            const std::vector<std::string> queued =
                CDiscReaderSeam::QueuedPaths(ReadPriority::Thumbnail);
            return std::none_of(queued.begin(), queued.end(), [](const std::string& path) {
                return path.find("Roll1") != std::string::npos;
            });
        });
        dlg.StartThumbnailDecodes();
        ASSERT_TRUE(log.WaitForGate());
        ASSERT_TRUE(dlg.LoadRoll(2));
        dlg.UpdateWindow();
        Peer(dlg).m_decoder.WaitForWorkers();

        std::vector<std::string> oldRoll;
        for (const CReadLog::Read& read : log.Reads()) {
            if (read.path.find("Roll1") != std::string::npos && !Contains(oldRoll, read.Tail())) {
                oldRoll.push_back(read.Tail());
            }
        }
        const std::vector<std::string> begun = {"Pic01.jpg", "Pic02.jpg"};
        EXPECT_EQ(oldRoll, begun);
        const CRect image = ThumbnailImageRect(dlg, 0);
        EXPECT_EQ(MarkerAt(Backing(dlg), image.left, image.top, image.Width(), image.Height(), 30),
                  9);
    });
}

TEST_F(DiscReadsTest, SteppingThroughTheEnlargedViewReadsOnlyThePicturesNotHeld) {
    CFixtureDisk disk;
    disk.Roll(1, 5);
    Run(disk, [](CViewerDlg& dlg) {
        dlg.UpdateWindow();
        ASSERT_TRUE(Peer(dlg).m_bAllLoaded);
        Peer(dlg).m_nCurPicture = 0;
        dlg.OnView();
        dlg.UpdateWindow();
        Peer(dlg).m_decoder.WaitForWorkers(); // the second picture decoded ahead
        CReadLog log;
        // Three steps on, one back: the picture just left is held as decoded, so only the
        // neighbour ahead is read each time, and going back reads only the one behind.
        for (const bool on : {true, true, true, false}) {
            if (on) {
                dlg.OnNext();
            } else {
                dlg.OnPrevious();
            }
            dlg.UpdateWindow();
            Peer(dlg).m_decoder.WaitForWorkers();
        }
        std::vector<std::string> files;
        for (const CReadLog::Read& read : log.Reads()) {
            if (files.empty() || files.back() != read.Tail(2)) {
                files.push_back(read.Tail(2));
            }
        }
        const std::vector<std::string> expected = {"HiRes/Pic03.jpg", "HiRes/Pic04.jpg",
                                                   "HiRes/Pic05.jpg", "HiRes/Pic02.jpg"};
        EXPECT_EQ(files, expected);
        ASSERT_EQ(Peer(dlg).m_nCurPicture, 2);
        const CRect& rc = Peer(dlg).m_rcPicture;
        EXPECT_EQ(MarkerAt(Backing(dlg), rc.left, rc.top, rc.Width(), rc.Height()), 3);
    });
}

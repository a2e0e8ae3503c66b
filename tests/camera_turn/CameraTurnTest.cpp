// SPDX-License-Identifier: GPL-3.0-or-later
// Photographs as cameras and phones store them, on their side with an EXIF Orientation tag, on
// the real main window: shown upright in the grid and enlarged, not taken for changes, and a
// saved line keeps its meaning.
#include "support/ViewerHarness.h"

#include <string>

#include "platform/MessageBox.h"
#include "platform/System.h"
#include "platform/TestSeams.h"
#include "resources/Resources.h"
#include "support/ExifBlock.h"
#include "support/ViewerDlgPeer.h"
#include "util/PathUtil.h"

namespace {

using CameraTurnTest = ViewerTest;

// Runs the main window on pictures whose EXIF Orientation tags are known and checks how they are
// turned in the grid and enlarged. TaggedPicture writes the LoRes and HiRes files, the window
// turns them by tag or by saved line, and ThumbnailShows and EnlargedShows compare painted pixels
// with the expected Turn. A marker in the pixels tells which picture is on screen. StateLine
// builds the text expected in ImgData.ini, so tests can check both what is shown and what is
// stored. This constant asks for a damaged block and must stay apart from real tags and from 0,
// which means no tag.
constexpr int kDamaged = -1;

// A test picture carrying tag `tag`, none (0), or an EXIF block cut short (kDamaged).
std::string TaggedFile(int width, int height, int tag, int marker) {
    if (tag == kDamaged) {
        // Just the first 14 bytes of a block for tag 6 are kept. If the tag were read anyway the
        // picture would be turned right, while the tests expect no turn.
        return WithApp1(EncodeTestJpeg(width, height, marker), OrientationBlock(6).substr(0, 14));
    }
    return EncodeTaggedJpeg(width, height, tag, marker);
}

// Picture k of roll 1, its LoRes and HiRes files tagged as given; it carries marker k.
void TaggedPicture(CFixtureDisk& disk, int k, int loResTag, int hiResTag) {
    // Both files get the same name, which is how the window finds the HiRes twin.
    const std::string name = CFixtureDisk::PictureName(k);
    disk.File("Images/Roll1/LoRes/" + name,
              TaggedFile(CFixtureDisk::kLoResWidth, CFixtureDisk::kLoResHeight, loResTag, k));
    disk.File("Images/Roll1/HiRes/" + name,
              TaggedFile(CFixtureDisk::kFullWidth, CFixtureDisk::kFullHeight, hiResTag, k));
}

// The turn is the seventh of the first eight numbers, so StateLine(-90) gives
// "0,0,0,0,0,0,-90,0;100;0,0;0". The rest is zoom 100, no pan, and the hidden flag.
std::string StateLine(int rotation, int hidden = 0) {
    return "0,0,0,0,0,0," + std::to_string(rotation) + ",0;100;0,0;" + std::to_string(hidden);
}

::testing::AssertionResult ThumbnailShows(CViewerDlg& dlg, int i, Turn turn) {
    // Looks at the painted window within the thumbnail's image rectangle, so it tests the result
    // on screen and not the stored rotation.
    const CRect rc = ThumbnailImageRect(dlg, i);
    return QuadrantsMatch(Backing(dlg), rc.left, rc.top, rc.Width(), rc.Height(), turn);
}

std::string DataFile(const CFixtureDisk& disk) {
    return disk.RootPath() + "/ImgData.ini";
}

} // namespace

TEST_F(CameraTurnTest, EachPictureShowsAsItsTagAsksAndLeavingAsksNothing) {
    struct Case {
        const char* name;
        int loResTag, hiResTag;
        Turn shown;
        // Counted counterclockwise: a turn to the right is -90 and one to the left is 90.
        int rotation;
    };
    const Case cases[] = {
        {"1", 1, 1, Turn::None, 0},
        {"3", 3, 3, Turn::Half, 180},
        {"6", 6, 6, Turn::Right, -90},
        {"8", 8, 8, Turn::Left, 90},
        {"7, mirrored: the turn only", 7, 7, Turn::Left, 90},
        {"no EXIF block", 0, 0, Turn::None, 0},
        {"a damaged EXIF block", kDamaged, kDamaged, Turn::None, 0},
        {"the LoRes file's tag decides", 6, 0, Turn::Right, -90},
        {"the HiRes twin's tag is not read", 0, 6, Turn::None, 0},
    };
    CFixtureDisk disk;
    int k = 0;
    for (const Case& c : cases) {
        // k goes up before the call, so case i is picture i + 1. Names run from Pic01 to Pic09,
        // which keeps name order equal to case order.
        TaggedPicture(disk, ++k, c.loResTag, c.hiResTag);
    }
    Run(disk, [&](CViewerDlg& dlg) {
        ASSERT_EQ(dlg.RollPictureCount(), k);
        // All thumbnails are checked before any picture is opened, as the second loop leaves the
        // grid.
        for (int i = 0; i < k; ++i) {
            SCOPED_TRACE(cases[i].name);
            EXPECT_TRUE(ThumbnailShows(dlg, i, cases[i].shown));
        }
        for (int i = 0; i < k; ++i) {
            SCOPED_TRACE(cases[i].name);
            OpenEnlarged(dlg, i);
            EXPECT_TRUE(EnlargedShows(dlg, cases[i].shown));
            // The marker equals the picture's number, so this catches a right turn shown on the
            // wrong picture.
            EXPECT_EQ(MarkerAt(Backing(dlg), Peer(dlg).m_rcPicture.left, Peer(dlg).m_rcPicture.top,
                               Peer(dlg).m_rcPicture.Width(), Peer(dlg).m_rcPicture.Height()),
                      i + 1);
            CPicture& picture = Peer(dlg).m_pictures[static_cast<std::size_t>(i)];
            // The tag's turn is part of the state text, yet the picture does not count as
            // modified. Otherwise merely looking at tagged photographs would bring up the save
            // question.
            EXPECT_EQ(picture.FormatState(), StateLine(cases[i].rotation));
            EXPECT_FALSE(picture.m_bModified);
        }
        TestClick(dlg.GetDlgItem(IDC_EXIT), {3, 3});
        EXPECT_FALSE(dlg.IsWindowVisible());
    });
    EXPECT_TRUE(RecordedMessageBoxes().empty());
    // Leaving without changes must not create a data file either.
    EXPECT_FALSE(PathExists(DataFile(disk), false));
}

TEST_F(CameraTurnTest, APictureWithASavedLineIgnoresItsTag) {
    CFixtureDisk disk;
    TaggedPicture(disk, 1, 6, 6);
    TaggedPicture(disk, 2, 6, 6);
    TaggedPicture(disk, 3, 6, 6);
    // All three files carry tag 6. Picture 1 has a line saying 0 and stays unturned, picture 2 has
    // 180 under a key in other letter case, and picture 3 has no line and so follows its tag.
    const std::string data =
        "[Roll1]\r\nPic01.jpg=" + StateLine(0) + "\r\npic02.JPG=" + StateLine(180) + "\r\n";
    disk.ImgData(data);
    const Turn shown[] = {Turn::None, Turn::Half, Turn::Right};
    Run(disk, [&](CViewerDlg& dlg) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(ThumbnailShows(dlg, i, shown[i])) << i;
        }
        for (int i = 0; i < 3; ++i) {
            OpenEnlarged(dlg, i);
            EXPECT_TRUE(EnlargedShows(dlg, shown[i])) << i;
        }
        EXPECT_FALSE(dlg.AnyModified());
    });
    // Byte for byte the same: a picture without a line must not get one just by being shown.
    EXPECT_EQ(ReadWholeFile(DataFile(disk)), data);
}

TEST_F(CameraTurnTest, ReloadBringsBackTheTagsTurnAndResetKeepsTheTurn) {
    CFixtureDisk disk;
    TaggedPicture(disk, 1, 6, 6);
    TaggedPicture(disk, 2, 0, 0);
    Run(disk, [](CViewerDlg& dlg) {
        OpenEnlarged(dlg, 0);
        // Tag 6 starts the picture at -90, and a left turn adds 90, so it now stands at 0.
        ClickButton(dlg, IDC_ROTATE_LEFT);
        ClickButton(dlg, IDC_ZOOM_IN);
        ClickButton(dlg, IDC_RESET);
        EXPECT_TRUE(EnlargedShows(dlg, Turn::None)) << "Reset: zoom and pan only";
        // A rotation of 0 is still a change here, because the picture started at -90.
        EXPECT_TRUE(Peer(dlg).m_pictures[0].m_bModified);

        // Reload drops the turn and the modified mark together, back to the -90 of the tag.
        ClickButton(dlg, IDC_RELOAD);
        EXPECT_TRUE(EnlargedShows(dlg, Turn::Right));
        EXPECT_FALSE(Peer(dlg).m_pictures[0].m_bModified);
        ClickButton(dlg, IDC_VIEW);
        EXPECT_TRUE(ThumbnailShows(dlg, 0, Turn::Right));
    });
}

TEST_F(CameraTurnTest, SaveDataInTheEnlargedViewGivesTheOthersTheirTagsTurn) {
    // No section for the roll yet: every other picture gets its new-picture line.
    CFixtureDisk disk;
    TaggedPicture(disk, 1, 0, 0);
    TaggedPicture(disk, 2, 6, 6);
    TaggedPicture(disk, 3, 8, 8);
    // The setting does not belong to a window, so it is switched back after the run to keep it
    // from reaching later tests.
    SetInstantSleep(true);
    Run(disk, [](CViewerDlg& dlg) {
        OpenEnlarged(dlg, 0);
        // Hides picture 1, which gives it the trailing 1 in its saved line.
        ClickButton(dlg, IDC_SHOW_HIDE);
        ClickButton(dlg, IDC_SAVE_DATA);
    });
    SetInstantSleep(false);
    // The pictures never opened are written too: tag 6 becomes -90 and tag 8 becomes 90. Writing 0
    // would lose their turn, since a saved line overrides the tag.
    EXPECT_EQ(ReadWholeFile(DataFile(disk)), "[Roll1]\r\nPic01.jpg=" + StateLine(0, 1) +
                                                 "\r\nPic02.jpg=" + StateLine(-90) +
                                                 "\r\nPic03.jpg=" + StateLine(90) + "\r\n");
    // The next start shows them as before, now from their lines.
    Run(disk, [](CViewerDlg& dlg) {
        // Applying the tag on top of the saved -90 would turn the picture twice, and this check
        // would fail.
        EXPECT_TRUE(ThumbnailShows(dlg, 1, Turn::Right));
        EXPECT_TRUE(ThumbnailShows(dlg, 2, Turn::Left));
    });
}
